#pragma once
// Names that lead to one of the process's own open descriptors rather than to
// a file, as the shell takes them in its redirections: /dev/stdin,
// /dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N, and every other way
// of reaching the process's descriptor table (/proc/thread-self, the
// process's own number under /proc, doubled slashes, dots, relative names
// such as proc/self/fd/1 from the root or ../../proc/self/fd/1, symbolic
// links to any of these, relative ones too, /proc mounted a second time
// elsewhere). A name is known by where it leads, not by how it is spelled;
// the folder it leads to, by what it holds, not by its name. An output so named is written through the descriptor, wherever
// it leads: appended to the file `>>` opened, into a pipe, into a file
// already removed. Followed as a link instead, /dev/stdout would lead to the
// file the shell opened, and replacing that file would lose what the shell
// had written to it before and after the run; a pipe, or a removed file, has
// no name to follow at all. An input so named is read through the
// descriptor, from where it stands, as standard input is, not opened anew
// from its start. One file per system: runtime/posix/, runtime/win32/.

#include <optional>
#include <string>

#include "runtime/system/os_calls.h"

namespace tarvilon {

// The descriptor `name` leads to, if it leads to one of this process's. A
// name that leads nowhere yet (a file to be made, a missing folder) leads to
// none; one that cannot be followed (a loop, a folder the user may not
// search, a failing disk) raises EInOutError.
std::optional<int> DescriptorNamed(OsCalls& os, const std::string& name);

}  // namespace tarvilon
