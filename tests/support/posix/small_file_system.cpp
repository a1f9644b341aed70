/*
 * Mounts a tmpfs of limited size over a folder and tracks in mounted_ whether there is still
 * something to undo. A size of 64 gives the option "size=64k".
 */
#include "tests/support/small_file_system.h"

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace tarvilon::test {

SmallFileSystem::SmallFileSystem(std::string at, int kilobytes) : at_(std::move(at)) {
    if (geteuid() != 0) {
        why_ = "mounting a file system takes root";
        return;
    }
    const std::string options = "size=" + std::to_string(kilobytes) + "k";
    if (mount("tarvilon-test", at_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        why_ = std::string("this system lets no tmpfs be mounted: ") + std::strerror(errno);
        return;
    }
    mounted_ = true;
}

SmallFileSystem::~SmallFileSystem() {
    if (mounted_) umount2(at_.c_str(), MNT_DETACH);
}

// Unlike the destructor's detaching unmount, this one fails while the mount is in use. Clearing
// mounted_ keeps the destructor from unmounting the folder again.
bool SmallFileSystem::Unmount() {
    if (!mounted_ || umount(at_.c_str()) != 0) return false;
    mounted_ = false;
    return true;
}

}  // namespace tarvilon::test
