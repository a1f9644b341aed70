#pragma once
// What an output's name leads to. Symbolic links are followed to their end,
// as the shell's `>` follows them, so that the file replaced is the one the
// link names and the link stays a link; a link that leads nowhere ends at the
// name it gives, where the new file is then made. A link is followed only
// where the kernel would follow it (protected_link.h), and the file opened is
// the one looked at: a name swapped for a link in between is no way around
// that rule.

#include <sys/stat.h>

#include <string>

#include "runtime/posix/os_calls.h"
#include "runtime/system/unique_fd.h"

namespace tarvilon {

struct OpenedName {
    std::string path;    // no symbolic link at its end
    UniqueFd file;       // not open where no file has the name yet
    struct stat status;  // the open file's
};

// Opens what `name` leads to with `flags` (an open that creates nothing).
// Raises EInOutError (a loop of links: ELOOP; a protected link, or a name
// that changes each time it is looked at: EACCES; the open's own failures).
OpenedName OpenWhereLinksLead(OsCalls& os, const std::string& name, int flags);

}  // namespace tarvilon
