#pragma once
// Extended attributes carried over to a file that replaces another, as GNU
// sed -i carries ACLs: an ACL is the attribute system.posix_acl_access, so
// one loop keeps both.

#include "runtime/posix/os_calls.h"

namespace tarvilon {

// Copies every extended attribute of the open file `from` to the open file
// `to`. An attribute the user may not read or set (trusted.*, most of
// security.* for an ordinary user), or one the file system of `to` cannot
// hold, is left out; any other failure raises EInOutError.
void CopyAttributes(OsCalls& os, int from, int to);

}  // namespace tarvilon
