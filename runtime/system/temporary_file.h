#pragma once
// A temporary file as the system makes it and hands it to the layer above
// (runtime/temporary_file.h tells what such files are for and how they are
// named): the system's list of what they need (temporary_files.h) makes and
// names them, the layer above creates, names and removes them over it.

#include <string>

#include "runtime/system/unique_fd.h"

namespace tarvilon {

struct TemporaryFile {
    UniqueFd fd;       // open for reading and writing
    std::string name;  // empty while it has none
    // Whether the name stays if the process ends now; the guard watches it
    // then. One that does not goes with the file when it is closed (Windows
    // marks its temporary files so until they are complete).
    bool nameStays = false;
};

}  // namespace tarvilon
