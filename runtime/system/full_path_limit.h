#pragma once
// Whether an output's name is one the system can replace a file by. One file
// per system: runtime/posix/, runtime/win32/full_path_limit.cpp.

#include <cstddef>
#include <optional>
#include <string>

namespace tarvilon {

// The longest full path the system replaces a file by, in bytes, where the
// full path `path` stands for (the current folder's path, a slash and
// `path`, unless it is absolute; links not resolved) is longer; none where
// it is not. POSIX: PATH_MAX less its NUL. A file can be made by a longer
// name relative to the current folder, but not resolved to its full path
// when it is to be replaced; a current folder too deep to tell its own path
// is longer. Windows names files by their full path up to the \\?\ form's
// limit both when it makes one and when it replaces one, and refuses a
// longer one itself ("Invalid filename"): none.
std::optional<std::size_t> FullPathLimitExceeded(const std::string& path);

}  // namespace tarvilon
