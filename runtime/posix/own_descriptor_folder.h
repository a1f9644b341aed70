#pragma once
// Linux: whether a folder is this process's table of descriptors, known by
// what the kernel answers rather than by how its name is spelled. Each
// entry of that table (/proc/<pid>/fd, and /proc/<pid>/task/<thread>/fd for
// every thread, which share it) is a link the kernel makes to what the
// descriptor of that number holds. A pipe made for the question, which no
// other process holds, is found under its own number in the folder only
// when the folder is our table: so /proc/self/fd is, reached by any name,
// relative ones and links included, and so is the same table in /proc
// mounted a second time elsewhere, whose folders have other numbers than
// /proc's; another process's table is not, nor is an ordinary folder with
// files or links named by numbers.

#include <string>

#include "runtime/posix/os_calls.h"

namespace tarvilon {

// `folder` is a name as the system takes it, relative to the current folder
// or absolute, its links followed; "" is the current folder. A folder that
// is not there, or whose entries the user may not read, is not our table.
// Raises EInOutError where the question cannot be asked (no descriptor left
// for the pipe) or its answer fails otherwise.
bool IsOwnDescriptorFolder(OsCalls& os, const std::string& folder);

}  // namespace tarvilon
