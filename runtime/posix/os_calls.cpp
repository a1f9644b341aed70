/*
 * Hands each request to Linux as a single system call, neither retrying nor translating errors, so
 * callers see the raw result and errno and must repeat an interrupted call themselves. Link
 * differs: it may take up to three calls to tell a missing /proc from a missing target folder. The
 * class holds no state, so the one instance from SystemOsCalls can be shared by all callers.
 */
#include "runtime/posix/os_calls.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace tarvilon {

int PosixOsCalls::Open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t PosixOsCalls::Read(int fd, void* buffer, std::size_t size) { return ::read(fd, buffer, size); }
ssize_t PosixOsCalls::Write(int fd, const void* buffer, std::size_t size) { return ::write(fd, buffer, size); }
int PosixOsCalls::Close(int fd) { return ::close(fd); }
int PosixOsCalls::Duplicate(int fd) { return ::fcntl(fd, F_DUPFD_CLOEXEC, 0); }

int PosixOsCalls::Lock(int fd, short type) {
    // The braces also zero l_pid, which the F_OFD_ commands require; a nonzero one fails with
    // EINVAL.
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;  // to the end of the file, however it grows
    // The lock belongs to the open file description: descriptors from Duplicate share it, and
    // closing a separately opened descriptor of the same file does not drop it.
    return ::fcntl(fd, F_OFD_SETLK, &lock);
}

int PosixOsCalls::Truncate(int fd, off_t length) { return ::ftruncate(fd, length); }
int PosixOsCalls::Stat(int fd, struct stat* info) { return ::fstat(fd, info); }
off_t PosixOsCalls::Seek(int fd, off_t offset, int whence) { return ::lseek(fd, offset, whence); }
int PosixOsCalls::Fsync(int fd) { return ::fsync(fd); }
int PosixOsCalls::Fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int PosixOsCalls::Fchown(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }
// The length must be above zero, or the call fails with EINVAL.
int PosixOsCalls::Reserve(int fd, off_t length) { return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length); }

ssize_t PosixOsCalls::ListAttributes(int fd, char* names, std::size_t size) { return ::flistxattr(fd, names, size); }
ssize_t PosixOsCalls::GetAttribute(int fd, const char* name, void* value, std::size_t size) {
    return ::fgetxattr(fd, name, value, size);
}
int PosixOsCalls::SetAttribute(int fd, const char* name, const void* value, std::size_t size) {
    return ::fsetxattr(fd, name, value, size, 0);
}

int PosixOsCalls::MakePipe(int ends[2]) { return ::pipe2(ends, O_CLOEXEC); }
ssize_t PosixOsCalls::Tee(int from, int to, std::size_t size) { return ::tee(from, to, size, 0); }
ssize_t PosixOsCalls::Peek(int fd, void* buffer, std::size_t size) { return ::recv(fd, buffer, size, MSG_PEEK); }

int PosixOsCalls::StatPath(const char* path, struct stat* info) { return ::stat(path, info); }
int PosixOsCalls::LinkStatus(const char* path, struct stat* info) { return ::lstat(path, info); }
ssize_t PosixOsCalls::ReadLink(const char* path, char* buffer, std::size_t size) {
    return ::readlink(path, buffer, size);
}

int PosixOsCalls::Link(int fd, const char* path) {
    // The descriptor's entry in /proc names the file even when it has no
    // name; AT_EMPTY_PATH would need a privilege an ordinary user lacks.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    // The /proc entry is itself a symbolic link; without AT_SYMLINK_FOLLOW the call would try to
    // link that entry instead of the open file.
    const int result = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path, AT_SYMLINK_FOLLOW);
    // Failures such as EEXIST go back unchanged; only ENOENT is ambiguous and needs the look at
    // /proc.
    if (result == 0 || errno != ENOENT) return result;
    struct stat procInfo {};
    if (::stat("/proc/self/fd", &procInfo) == 0) {  // /proc is there: the ENOENT was the target's
        errno = ENOENT;
        return -1;
    }
    return ::linkat(fd, "", AT_FDCWD, path, AT_EMPTY_PATH);
}

int PosixOsCalls::Rename(const char* from, const char* to) { return ::rename(from, to); }
int PosixOsCalls::Unlink(const char* path) { return ::unlink(path); }

OsCalls& SystemOsCalls() {
    static PosixOsCalls calls;  // stateless
    return calls;
}

}  // namespace tarvilon
