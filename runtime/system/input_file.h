#pragma once
// An input, opened the way of the system. One file per system:
// runtime/posix/, runtime/win32/input_file.cpp.

#include <string>

#include "runtime/system/os_calls.h"

namespace tarvilon {

// Opens an existing file for reading. Others may read it meanwhile; nobody
// may open it for writing until it is closed (POSIX: a read lock that the
// runtime's writers respect; Windows: the share mode). A folder is refused.
// Returns the descriptor, or raises EInOutError with nothing left open.
int OpenInputFile(OsCalls& os, const std::string& name);

// Opens an existing file to read it, as the command line opens its input:
// POSIX without the lock (a folder opens too, and is told by its status),
// Windows with the share mode every file of the program has. Raises
// EInOutError; a missing folder on the way is "path not found".
int OpenToRead(OsCalls& os, const std::string& name);

}  // namespace tarvilon
