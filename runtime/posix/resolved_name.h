#pragma once
// What an output's name leads to. Symbolic links are followed to their end,
// as the shell's `>` follows them, so that the file replaced is the one the
// link names and the link stays a link; a link that leads nowhere ends at the
// name it gives, where the new file is then made. A link is followed only
// where the kernel would follow it (protected_link.h).

#include <string>

#include "runtime/posix/os_calls.h"

namespace tarvilon {

struct ResolvedName {
    std::string path;  // no symbolic link at its end
    bool exists;
};

// Raises EInOutError (a loop of links: ELOOP; a protected link: EACCES).
ResolvedName ResolveLinks(OsCalls& os, const std::string& name);

// The folder that holds `path` (".": the current one).
std::string FolderOf(const std::string& path);

}  // namespace tarvilon
