/*
 * Declares the system calls as overrides of one interface, so that code such as temporary_file.cpp
 * works through OsCalls& and does not name the system. Callers test for -1, read errno and repeat
 * interrupted calls themselves through RetryOnInterrupt.
 */
#pragma once
// The OS calls of a POSIX system (Linux), straight through. Other layers
// extend it with calls of their own (the command line's mapped reading).

#include "runtime/os_calls.h"

namespace tarvilon {

// Virtual inheritance lets a class that reaches OsCalls by several virtual paths hold a single
// base.
class PosixOsCalls : public virtual OsCalls {
public:
    int Open(const char* path, int flags, mode_t mode) override;
    ssize_t Read(int fd, void* buffer, std::size_t size) override;
    ssize_t Write(int fd, const void* buffer, std::size_t size) override;
    int Close(int fd) override;
    int Lock(int fd, short type) override;
    int Truncate(int fd, off_t length) override;
    int Stat(int fd, struct stat* info) override;
    off_t Seek(int fd, off_t offset, int whence) override;
    int Fsync(int fd) override;
    int Fchmod(int fd, mode_t mode) override;
    int Fchown(int fd, uid_t owner, gid_t group) override;
    int Reserve(int fd, off_t length) override;
    ssize_t ListAttributes(int fd, char* names, std::size_t size) override;
    ssize_t GetAttribute(int fd, const char* name, void* value, std::size_t size) override;
    int SetAttribute(int fd, const char* name, const void* value, std::size_t size) override;
    int StatPath(const char* path, struct stat* info) override;
    int LinkStatus(const char* path, struct stat* info) override;
    ssize_t ReadLink(const char* path, char* buffer, std::size_t size) override;
    // Takes the open descriptor and not a path, since a file made with O_TMPFILE has no name to
    // link from.
    int Link(int fd, const char* path) override;
    int Rename(const char* from, const char* to) override;
    int Unlink(const char* path) override;
};

}  // namespace tarvilon
