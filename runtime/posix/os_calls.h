#pragma once
// The seam on POSIX systems (runtime/system/os_calls.h). Every file call of the
// runtime, the engine and the command-line program goes through it, but for
// three that cannot or need not: the command line's messages and progress
// line written to standard error, its test whether standard error is a
// terminal, and the removal of a named temporary file by a signal handler,
// which may reach only static storage. Each returns what the POSIX call
// returns and sets errno the same way.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace tarvilon {

class OsCalls {
public:
    virtual ~OsCalls() = default;

    // --- An open file ---------------------------------------------------
    virtual int Open(const char* path, int flags, mode_t mode) = 0;
    virtual ssize_t Read(int fd, void* buffer, std::size_t size) = 0;
    virtual ssize_t Write(int fd, const void* buffer, std::size_t size) = 0;
    // Releases the descriptor even when it reports a failure.
    virtual int Close(int fd) = 0;
    // A new descriptor, close-on-exec, for the same open file (F_DUPFD_CLOEXEC).
    virtual int Duplicate(int fd) = 0;
    // Sets an open-file-description lock over the whole file without waiting:
    // type is F_RDLCK, F_WRLCK or F_UNLCK.
    virtual int Lock(int fd, short type) = 0;
    virtual int Truncate(int fd, off_t length) = 0;
    virtual int Stat(int fd, struct stat* info) = 0;
    virtual off_t Seek(int fd, off_t offset, int whence) = 0;
    virtual int Fsync(int fd) = 0;
    virtual int Fchmod(int fd, mode_t mode) = 0;
    virtual int Fchown(int fd, uid_t owner, gid_t group) = 0;
    // Makes sure the first `length` bytes have room on the disk without
    // changing the file's size or bytes (fallocate with FALLOC_FL_KEEP_SIZE).
    virtual int Reserve(int fd, off_t length) = 0;
    // Extended attributes (flistxattr, fgetxattr, fsetxattr); an ACL is one.
    virtual ssize_t ListAttributes(int fd, char* names, std::size_t size) = 0;
    virtual ssize_t GetAttribute(int fd, const char* name, void* value, std::size_t size) = 0;
    virtual int SetAttribute(int fd, const char* name, const void* value, std::size_t size) = 0;

    // --- Pipes and sockets -------------------------------------------------
    // A new pipe, both ends close-on-exec (pipe2 with O_CLOEXEC): ends[0] is
    // read, ends[1] written.
    virtual int MakePipe(int ends[2]) = 0;
    // Copies up to `size` of the bytes at the front of pipe `from` into pipe
    // `to`, leaving them in `from` (tee). Waits while `from` is empty and
    // still has a writer, and while `to` is full; 0 once `from` is empty and
    // its writers are gone; EINVAL when either is no pipe.
    virtual ssize_t Tee(int from, int to, std::size_t size) = 0;
    // Copies up to `size` of the bytes at the front of socket `fd` into
    // `buffer`, leaving them in it (recv with MSG_PEEK). Waits while there
    // are none and the peer may still send; 0 once it has shut its side
    // down; ENOTSOCK when `fd` is no socket.
    virtual ssize_t Peek(int fd, void* buffer, std::size_t size) = 0;

    // --- Names ------------------------------------------------------------
    // Status of the file a name leads to, following symbolic links (stat).
    virtual int StatPath(const char* path, struct stat* info) = 0;
    // Status of the name itself: a symbolic link is not followed (lstat).
    virtual int LinkStatus(const char* path, struct stat* info) = 0;
    virtual ssize_t ReadLink(const char* path, char* buffer, std::size_t size) = 0;
    // Gives an open file (one opened with O_TMPFILE has no name) the name
    // `path`, which must not exist yet.
    virtual int Link(int fd, const char* path) = 0;
    virtual int Rename(const char* from, const char* to) = 0;
    virtual int Unlink(const char* path) = 0;
};

// The calls of a POSIX system (Linux), straight through.
class PosixOsCalls : public OsCalls {
public:
    int Open(const char* path, int flags, mode_t mode) override;
    ssize_t Read(int fd, void* buffer, std::size_t size) override;
    ssize_t Write(int fd, const void* buffer, std::size_t size) override;
    int Close(int fd) override;
    int Duplicate(int fd) override;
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
    int MakePipe(int ends[2]) override;
    ssize_t Tee(int from, int to, std::size_t size) override;
    ssize_t Peek(int fd, void* buffer, std::size_t size) override;
    int StatPath(const char* path, struct stat* info) override;
    int LinkStatus(const char* path, struct stat* info) override;
    ssize_t ReadLink(const char* path, char* buffer, std::size_t size) override;
    int Link(int fd, const char* path) override;
    int Rename(const char* from, const char* to) override;
    int Unlink(const char* path) override;
};

}  // namespace tarvilon
