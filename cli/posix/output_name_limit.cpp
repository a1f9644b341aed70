#include "cli/output_name_limit.h"

#include <limits.h>
#include <string.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "cli/cli_failure.h"

namespace tarvilon::cli {
namespace {

// Whether the absolute path `path` stands for (the current folder's path, a
// slash and `path`, unless it is absolute; links not resolved) is longer than
// PATH_MAX allows. A file can be made by such a name, relative to the current
// folder, but not resolved to its full path when it is to be replaced.
bool FullPathTooLong(const std::string& path) {
    if (path.starts_with('/')) return path.size() >= PATH_MAX;
    const std::unique_ptr<char, decltype(&::free)> folder(::getcwd(nullptr, 0), &::free);
    if (!folder) return errno == ENAMETOOLONG || errno == ERANGE;
    return ::strlen(folder.get()) + 1 + path.size() >= PATH_MAX;
}

}  // namespace

void RequireReplaceableFullPath(const std::string& path) {
    if (FullPathTooLong(path))
        throw CliFailure(path, "Invalid filename (its full path is longer than " + std::to_string(PATH_MAX - 1) + " bytes)",
                         ENAMETOOLONG);
}

}  // namespace tarvilon::cli
