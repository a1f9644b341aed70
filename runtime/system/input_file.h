#pragma once
// A text stream's input, opened the way of the system.

#include <string>

#include "runtime/os_calls.h"

namespace tarvilon {

// Opens an existing file for reading. Others may read it meanwhile; nobody
// may open it for writing until it is closed (POSIX: a read lock that the
// runtime's writers respect; Windows: the share mode). A folder is refused.
// Returns the descriptor, or raises EInOutError with nothing left open.
int OpenInputFile(OsCalls& os, const std::string& name);

}  // namespace tarvilon
