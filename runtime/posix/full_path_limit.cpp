/*
 * Tells whether a path, made absolute, outgrows PATH_MAX, and if so returns the longest length
 * allowed.
 */
#include "runtime/system/full_path_limit.h"

#include <limits.h>
#include <string.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

namespace tarvilon {
namespace {

bool FullPathTooLong(const std::string& path) {
    if (path.starts_with('/')) return path.size() >= PATH_MAX;
    const std::unique_ptr<char, decltype(&::free)> folder(::getcwd(nullptr, 0), &::free);
    if (!folder) return errno == ENAMETOOLONG || errno == ERANGE;
    // The 1 is the joining slash. PATH_MAX counts the closing NUL: with 4096, folder 4000 and path
    // 95 are too long, 94 fits.
    return ::strlen(folder.get()) + 1 + path.size() >= PATH_MAX;
}

}  // namespace

std::optional<std::size_t> FullPathLimitExceeded(const std::string& path) {
    if (!FullPathTooLong(path)) return std::nullopt;
    return static_cast<std::size_t>(PATH_MAX - 1);
}

}  // namespace tarvilon
