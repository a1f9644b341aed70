#pragma once
// The OS calls the file layer makes, behind an interface so that a test can
// make any of them fail with a chosen errno. Each returns what the POSIX call
// returns and sets errno the same way.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace tarvilon {

class OsCalls {
public:
    virtual ~OsCalls() = default;

    virtual int Open(const char* path, int flags, mode_t mode) = 0;
    virtual ssize_t Read(int fd, void* buffer, std::size_t size) = 0;
    virtual ssize_t Write(int fd, const void* buffer, std::size_t size) = 0;
    // Releases the descriptor even when it reports a failure.
    virtual int Close(int fd) = 0;
    // Sets an open-file-description lock over the whole file without waiting:
    // type is F_RDLCK, F_WRLCK or F_UNLCK.
    virtual int Lock(int fd, short type) = 0;
    virtual int Truncate(int fd, off_t length) = 0;
    virtual int Stat(int fd, struct stat* info) = 0;
};

// The real calls of this process.
OsCalls& SystemOsCalls();

}  // namespace tarvilon
