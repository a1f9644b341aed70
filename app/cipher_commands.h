#pragma once
// What differs between the encrypt and the decrypt command. Both run one
// flow (TForm1::RunCipherCommand) with one of these rows.

#include "engine/substitution_maps.h"

namespace tarvilon::toolkit {
class TOpenDialog;
}
class TForm1;

struct TCipherCommand {
    tarvilon::toolkit::TOpenDialog* TForm1::*dialog;
    const char* noFileMessage;
    const char* emptyCountMessage;
    const char* countOutOfRangeMessage;
    const char* outputName;  // no folder: it lands in the current directory
    tarvilon::TCipherDirection direction;
    const char* successMessage;
};

extern const TCipherCommand kEncryptCommand;
extern const TCipherCommand kDecryptCommand;
