#include "cli/file_system_calls.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

namespace tarvilon::cli {
namespace {

class PosixFileSystemCalls final : public FileSystemCalls {
public:
    int Open(const char* path, int flags, mode_t mode) override { return base_.Open(path, flags, mode); }
    ssize_t Read(int fd, void* buffer, std::size_t size) override { return base_.Read(fd, buffer, size); }
    ssize_t Write(int fd, const void* buffer, std::size_t size) override {
        return base_.Write(fd, buffer, size);
    }
    int Close(int fd) override { return base_.Close(fd); }
    int Lock(int fd, short type) override { return base_.Lock(fd, type); }
    int Truncate(int fd, off_t length) override { return base_.Truncate(fd, length); }
    int Stat(int fd, struct stat* info) override { return base_.Stat(fd, info); }

    int StatPath(const char* path, struct stat* info) override { return ::stat(path, info); }
    int MakeTemp(char* pathTemplate) override { return ::mkostemp(pathTemplate, O_CLOEXEC); }
    int Fsync(int fd) override { return ::fsync(fd); }
    int Fchmod(int fd, mode_t mode) override { return ::fchmod(fd, mode); }
    int Fchown(int fd, uid_t owner, gid_t group) override { return ::fchown(fd, owner, group); }
    int Rename(const char* from, const char* to) override { return ::rename(from, to); }
    int Unlink(const char* path) override { return ::unlink(path); }
    off_t Seek(int fd, off_t offset, int whence) override { return ::lseek(fd, offset, whence); }
    void* MapForReading(int fd, off_t offset, std::size_t length) override {
        return ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, offset);
    }
    int Unmap(void* address, std::size_t length) override { return ::munmap(address, length); }

private:
    OsCalls& base_ = SystemOsCalls();
};

}  // namespace

FileSystemCalls& SystemFileSystemCalls() {
    static PosixFileSystemCalls calls;  // stateless
    return calls;
}

}  // namespace tarvilon::cli
