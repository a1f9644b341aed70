#pragma once
// The words for why a --utf8 conversion stopped, after the line and column:
// one wording whichever way the conversion ran, in the user's language.

#include <string>

#include "engine/utf8/text_position.h"
#include "engine/utf8/utf8_cipher.h"

namespace tarvilon::cli {

// "line 3, column 14": where the character a conversion stopped at stands.
std::string PositionText(const TextPosition& position);

// For a step that stopped short of its input's end: `failing` is the input
// byte it stopped at (the start of the character), or none at the end.
// Deciphering, the byte is the enciphered one.
std::string Utf8FailureText(const Utf8Step& step, unsigned char failing);

}  // namespace tarvilon::cli
