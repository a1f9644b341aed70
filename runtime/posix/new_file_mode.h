#pragma once
// The permissions a file made now in a folder would get from the system, had
// it been created with 0666 as the shell's `>` creates one: narrowed by the
// folder's default ACL where it has one, by the umask otherwise. Temporary
// files are made 0600, so that nobody else can open one while it fills up;
// a new output gets these permissions only once it is complete.

#include <sys/types.h>

#include <string>

#include "runtime/posix/os_calls.h"

namespace tarvilon {

// Raises EInOutError when the folder's default ACL cannot be read.
mode_t NewFileMode(OsCalls& os, const std::string& folder);

}  // namespace tarvilon
