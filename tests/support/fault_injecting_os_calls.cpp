/*
 * Passes file calls on to a real implementation and can make a chosen one fail with a chosen
 * errno. The calls share one counter, so the fault is placed by its position in the whole
 * sequence, and open_ holds the descriptors opened here and not yet closed.
 */
#include "tests/support/fault_injecting_os_calls.h"

#include <algorithm>
#include <cerrno>

namespace tarvilon::test {

// With failAt_ at 3, calls 1 and 2 go through and the third fails; forGood_ makes the later ones
// fail too. Zero injects nothing but still counts.
bool FaultInjectingOsCalls::ShouldFail() {
    ++calls_;
    if (failAt_ == 0) return false;
    if (calls_ == failAt_ || (forGood_ && calls_ > failAt_)) {
        fired_ = true;
        errno = errorCode_;
        return true;
    }
    return false;
}

int FaultInjectingOsCalls::Open(const char* path, int flags, mode_t mode) {
    if (ShouldFail()) return -1;
    int fd = real_.Open(path, flags, mode);
    if (fd >= 0) open_.insert(fd);
    return fd;
}

ssize_t FaultInjectingOsCalls::Read(int fd, void* buffer, std::size_t size) {
    if (ShouldFail()) return -1;
    return real_.Read(fd, buffer, size);
}

ssize_t FaultInjectingOsCalls::Write(int fd, const void* buffer, std::size_t size) {
    if (ShouldFail()) return -1;
    // A limit of 4 turns a write of 10 bytes into a short one, which a caller must finish with
    // further calls; zero means no limit.
    if (writeLimit_ != 0) size = std::min(size, writeLimit_);
    return real_.Write(fd, buffer, size);
}

int FaultInjectingOsCalls::Close(int fd) {
    // Like Linux: the descriptor is gone even when close reports a failure.
    const bool fail = ShouldFail();
    open_.erase(fd);
    int result = real_.Close(fd);
    if (fail) {
        // Set again because the real close may have changed errno since ShouldFail set it.
        errno = errorCode_;
        return -1;
    }
    return result;
}

int FaultInjectingOsCalls::Lock(int fd, short type) {
    if (ShouldFail()) return -1;
    return real_.Lock(fd, type);
}

int FaultInjectingOsCalls::Truncate(int fd, off_t length) {
    if (ShouldFail()) return -1;
    return real_.Truncate(fd, length);
}

int FaultInjectingOsCalls::Stat(int fd, struct stat* info) {
    if (ShouldFail()) return -1;
    return real_.Stat(fd, info);
}

}  // namespace tarvilon::test
