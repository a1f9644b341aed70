#pragma once
// The one readlink step of the names followed link by link
// (resolved_name.h, descriptor_name.cpp) and of the look into a table of
// descriptors (own_descriptor_folder.h), and how many links a name may lead
// through.

#include <optional>
#include <string>

#include "runtime/posix/os_calls.h"

namespace tarvilon {

// The most symbolic links one name leads through, as the kernel's own limit;
// one more is a loop (ELOOP).
inline constexpr int kMostLinks = 40;

// The text of the symbolic link `path`, read whole, again where a signal
// interrupted the call: no value where it fails, errno telling why. Raises
// EInOutError (ENAMETOOLONG) for a text of PATH_MAX bytes or more.
std::optional<std::string> LinkText(OsCalls& os, const std::string& path);

}  // namespace tarvilon
