/*
 * Passes each file call straight to the system through one shared object. Results and errno come
 * back untouched, so callers check for -1 and repeat interrupted calls themselves.
 */
#include "runtime/os_calls.h"

#include <fcntl.h>
#include <unistd.h>

namespace tarvilon {
namespace {

class PosixOsCalls final : public OsCalls {
public:
    int Open(const char* path, int flags, mode_t mode) override { return ::open(path, flags, mode); }
    ssize_t Read(int fd, void* buffer, std::size_t size) override { return ::read(fd, buffer, size); }
    ssize_t Write(int fd, const void* buffer, std::size_t size) override {
        return ::write(fd, buffer, size);
    }
    int Close(int fd) override { return ::close(fd); }
    int Lock(int fd, short type) override {
        // Zeroed because an open file description lock requires l_pid to be 0.
        struct flock lock {};
        lock.l_type = type;
        lock.l_whence = SEEK_SET;
        lock.l_start = 0;
        lock.l_len = 0;  // to the end of the file, however it grows
        // Never waits: a conflicting lock fails at once. The lock belongs to the open file
        // description, so closing another descriptor of the same file keeps it.
        return ::fcntl(fd, F_OFD_SETLK, &lock);
    }
    int Truncate(int fd, off_t length) override { return ::ftruncate(fd, length); }
    int Stat(int fd, struct stat* info) override { return ::fstat(fd, info); }
};

}  // namespace

OsCalls& SystemOsCalls() {
    static PosixOsCalls calls;  // stateless
    return calls;
}

}  // namespace tarvilon
