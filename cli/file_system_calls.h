#pragma once
// The seam of the command line: the runtime's OS calls (runtime/os_calls.h),
// the system's own. All of the program's file work goes through one object
// of this kind, so a test can fail any call of a whole run with a chosen
// code. The real ones: cli/posix/, cli/win32/file_system_calls.cpp.

#include "runtime/os_calls.h"

namespace tarvilon::cli {

class FileSystemCalls : public virtual OsCalls {};

// The real calls of this process.
FileSystemCalls& SystemFileSystemCalls();

}  // namespace tarvilon::cli
