#include "tests/cli/support/fault_injecting_file_system_calls.h"

#include <sys/mman.h>

#include <cerrno>

namespace tarvilon::test {

bool FaultInjectingFileSystemCalls::ShouldFail() {
    ++calls_;
    if (failAt_ == 0 || calls_ < failAt_ || (calls_ > failAt_ && !forGood_)) return false;
    fired_ = true;
    errno = errorCode_;
    return true;
}

int FaultInjectingFileSystemCalls::Opened(int fd) {
    if (fd >= 0) open_.insert(fd);
    return fd;
}

int FaultInjectingFileSystemCalls::Open(const char* path, int flags, mode_t mode) {
    return ShouldFail() ? -1 : Opened(real_.Open(path, flags, mode));
}
ssize_t FaultInjectingFileSystemCalls::Read(int fd, void* buffer, std::size_t size) {
    return ShouldFail() ? -1 : real_.Read(fd, buffer, size);
}
ssize_t FaultInjectingFileSystemCalls::Write(int fd, const void* buffer, std::size_t size) {
    return ShouldFail() ? -1 : real_.Write(fd, buffer, size);
}
int FaultInjectingFileSystemCalls::Close(int fd) {
    // Like Linux: the descriptor is gone even when close reports a failure.
    const bool fail = ShouldFail();
    open_.erase(fd);
    const int result = real_.Close(fd);
    if (!fail) return result;
    errno = errorCode_;
    return -1;
}
int FaultInjectingFileSystemCalls::Lock(int fd, short type) { return ShouldFail() ? -1 : real_.Lock(fd, type); }
int FaultInjectingFileSystemCalls::Truncate(int fd, off_t length) {
    return ShouldFail() ? -1 : real_.Truncate(fd, length);
}
int FaultInjectingFileSystemCalls::Stat(int fd, struct stat* info) {
    return ShouldFail() ? -1 : real_.Stat(fd, info);
}
int FaultInjectingFileSystemCalls::StatPath(const char* path, struct stat* info) {
    return ShouldFail() ? -1 : real_.StatPath(path, info);
}
int FaultInjectingFileSystemCalls::MakeTemp(char* pathTemplate) {
    return ShouldFail() ? -1 : Opened(real_.MakeTemp(pathTemplate));
}
int FaultInjectingFileSystemCalls::Fsync(int fd) {
    syncsAndRenames_.push_back("fsync");
    return ShouldFail() ? -1 : real_.Fsync(fd);
}
int FaultInjectingFileSystemCalls::Fchmod(int fd, mode_t mode) { return ShouldFail() ? -1 : real_.Fchmod(fd, mode); }
int FaultInjectingFileSystemCalls::Fchown(int fd, uid_t owner, gid_t group) {
    return ShouldFail() ? -1 : real_.Fchown(fd, owner, group);
}
int FaultInjectingFileSystemCalls::Rename(const char* from, const char* to) {
    syncsAndRenames_.push_back("rename");
    return ShouldFail() ? -1 : real_.Rename(from, to);
}
int FaultInjectingFileSystemCalls::Unlink(const char* path) { return ShouldFail() ? -1 : real_.Unlink(path); }
off_t FaultInjectingFileSystemCalls::Seek(int fd, off_t offset, int whence) {
    return ShouldFail() ? -1 : real_.Seek(fd, offset, whence);
}

void* FaultInjectingFileSystemCalls::MapForReading(int fd, off_t offset, std::size_t length) {
    return ShouldFail() ? MAP_FAILED : real_.MapForReading(fd, offset, length);
}
int FaultInjectingFileSystemCalls::Unmap(void* address, std::size_t length) {
    // Like munmap's failure: the mapping stays, so unmap it anyway.
    const bool fail = ShouldFail();
    const int result = real_.Unmap(address, length);
    if (!fail) return result;
    errno = errorCode_;
    return -1;
}

}  // namespace tarvilon::test
