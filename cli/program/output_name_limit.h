#pragma once
// Whether an output's name is one the system can replace a file by.

#include <string>

namespace tarvilon::cli {

// An output whose full path is longer than the system replaces a file by
// (runtime/system/full_path_limit.h: POSIX PATH_MAX) is refused, so that the
// second run in a very deep folder says the same as the first instead of the
// first making a file that the second then cannot find again to replace.
// Raises CliFailure.
void RequireReplaceableFullPath(const std::string& path);

}  // namespace tarvilon::cli
