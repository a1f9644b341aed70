#pragma once
// The kernel's protection of links in shared folders (fs.protected_symlinks,
// on by default on Debian): in a sticky folder that everyone may write, such
// as /tmp, a symbolic link is followed only for its own owner, or when the
// folder's owner owns it too. The program follows an output's links itself,
// so it asks the same, or a link another user planted in /tmp would lead a
// run as root to replace any file it names, where the shell's `>` is
// refused. The rule holds even where the system's protection is turned off
// (some containers): the program never follows such a link.

#include <sys/stat.h>

#include <string>

#include "runtime/posix/os_calls.h"

namespace tarvilon {

// Raises EInOutError (EACCES: "File access denied") where the kernel would
// not follow the link `path`, whose own status is `link`.
void RequireFollowable(OsCalls& os, const std::string& path, const struct stat& link);

}  // namespace tarvilon
