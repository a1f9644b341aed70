#pragma once
#include <sys/stat.h>

namespace tarvilon::cli {

// Whether two statuses are of one regular file: the same device and inode,
// whatever names (links, redirections) led to them. Devices and pipes are
// never "the same file": reading /dev/zero while writing /dev/null loses
// nothing.
inline bool IsSameFile(const struct stat& a, const struct stat& b) {
    return S_ISREG(a.st_mode) && S_ISREG(b.st_mode) && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace tarvilon::cli
