/*
 * Puts a fault check in front of each real system call. Most methods ask ShouldFail with a path,
 * or ShouldFailOn with a descriptor, and return -1 without reaching real_ when it says so;
 * otherwise the real result passes through Ran. Calls that yield new descriptors also hand them to
 * Opened, while Write and Close leave the decision to helpers that receive the real call as a
 * lambda. The kind strings given here are what a test's chosen fault is matched against, so
 * renaming one changes which calls a test reaches.
 */
#include "tests/support/posix/fault_injecting_os_calls.h"

#include <fcntl.h>

#include <cerrno>

namespace tarvilon::test {

// Callers look in errno after a result of -1, so an injected failure reads like a real one.
void SetLastCallFailure(int errorCode) { errno = errorCode; }

int FaultInjectingOsCalls::Open(const char* path, int flags, mode_t mode) {
    // O_TMPFILE contains the O_DIRECTORY bit on Linux, so the whole mask is compared: a plain
    // nonzero test would take an ordinary folder open for an unnamed file.
    const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
    if (ShouldFail(unnamed || (flags & O_CREAT) ? "create" : "open", path)) return -1;
    // Comes after the fault check, so an open failed there uses up no refusal. With refuseUnnamed_
    // at 2, the next two unnamed opens that get this far fail and the third reaches the system.
    if (unnamed && refuseUnnamed_ > 0) {
        --refuseUnnamed_;
        errno = EOPNOTSUPP;
        return -1;
    }
    return Ran(Opened(real_.Open(path, flags, mode), path));
}

ssize_t FaultInjectingOsCalls::Read(int fd, void* buffer, std::size_t size) {
    return ShouldFailOn("read", fd) ? -1 : Ran(real_.Read(fd, buffer, size));
}

ssize_t FaultInjectingOsCalls::Write(int fd, const void* buffer, std::size_t size) {
    // The lambda takes its own byte count, so the helper can pass on fewer bytes than `size`, or
    // not call it at all; the data still starts at `buffer`.
    return WriteWithFaults(fd, size, [&](std::size_t bytes) { return real_.Write(fd, buffer, bytes); });
}

int FaultInjectingOsCalls::Close(int fd) {
    return CloseWithFaults(fd, [&] { return real_.Close(fd); });
}

// The copy is a descriptor of its own and has to be closed separately, so it goes through Opened
// too, here without a path.
int FaultInjectingOsCalls::Duplicate(int fd) { return ShouldFailOn("dup", fd) ? -1 : Ran(Opened(real_.Duplicate(fd))); }

int FaultInjectingOsCalls::Lock(int fd, short type) {
    return ShouldFailOn("lock", fd) ? -1 : Ran(real_.Lock(fd, type));
}
int FaultInjectingOsCalls::Truncate(int fd, off_t length) {
    return ShouldFailOn("truncate", fd) ? -1 : Ran(real_.Truncate(fd, length));
}
int FaultInjectingOsCalls::Stat(int fd, struct stat* info) {
    return ShouldFailOn("stat", fd) ? -1 : Ran(real_.Stat(fd, info));
}
off_t FaultInjectingOsCalls::Seek(int fd, off_t offset, int whence) {
    return ShouldFailOn("seek", fd) ? -1 : Ran(real_.Seek(fd, offset, whence));
}
int FaultInjectingOsCalls::Fsync(int fd) { return ShouldFailOn("fsync", fd) ? -1 : Ran(real_.Fsync(fd)); }
int FaultInjectingOsCalls::Fchmod(int fd, mode_t mode) {
    return ShouldFailOn("fchmod", fd) ? -1 : Ran(real_.Fchmod(fd, mode));
}
int FaultInjectingOsCalls::Fchown(int fd, uid_t owner, gid_t group) {
    return ShouldFailOn("fchown", fd) ? -1 : Ran(real_.Fchown(fd, owner, group));
}
int FaultInjectingOsCalls::Reserve(int fd, off_t length) {
    return ShouldFailOn("reserve", fd) ? -1 : Ran(real_.Reserve(fd, length));
}
ssize_t FaultInjectingOsCalls::ListAttributes(int fd, char* names, std::size_t size) {
    return ShouldFailOn("listxattr", fd) ? -1 : Ran(real_.ListAttributes(fd, names, size));
}
ssize_t FaultInjectingOsCalls::GetAttribute(int fd, const char* name, void* value, std::size_t size) {
    return ShouldFailOn("getxattr", fd) ? -1 : Ran(real_.GetAttribute(fd, name, value, size));
}
int FaultInjectingOsCalls::SetAttribute(int fd, const char* name, const void* value, std::size_t size) {
    return ShouldFailOn("setxattr", fd) ? -1 : Ran(real_.SetAttribute(fd, name, value, size));
}
int FaultInjectingOsCalls::MakePipe(int ends[2]) {
    if (ShouldFail("pipe")) return -1;
    const int result = Ran(real_.MakePipe(ends));
    // `ends` holds descriptors only after success; on failure there is nothing to register.
    if (result == 0) {
        Opened(ends[0], kPipeName);
        Opened(ends[1], kPipeName);
    }
    return result;
}
// The fault is looked up by the source, `from`; one aimed at `to` does not match here.
ssize_t FaultInjectingOsCalls::Tee(int from, int to, std::size_t size) {
    return ShouldFailOn("tee", from) ? -1 : Ran(real_.Tee(from, to, size));
}
ssize_t FaultInjectingOsCalls::Peek(int fd, void* buffer, std::size_t size) {
    return ShouldFailOn("peek", fd) ? -1 : Ran(real_.Peek(fd, buffer, size));
}
int FaultInjectingOsCalls::StatPath(const char* path, struct stat* info) {
    return ShouldFail("stat path", path) ? -1 : Ran(real_.StatPath(path, info));
}
int FaultInjectingOsCalls::LinkStatus(const char* path, struct stat* info) {
    return ShouldFail("lstat", path) ? -1 : Ran(real_.LinkStatus(path, info));
}
ssize_t FaultInjectingOsCalls::ReadLink(const char* path, char* buffer, std::size_t size) {
    return ShouldFail("readlink", path) ? -1 : Ran(real_.ReadLink(path, buffer, size));
}
// Matched by the descriptor being linked, not by the new path.
int FaultInjectingOsCalls::Link(int fd, const char* path) {
    return ShouldFailOn("link", fd) ? -1 : Ran(real_.Link(fd, path));
}
// Matched by the destination, so a fault on one name hits the rename that puts a file there,
// whatever the source was called.
int FaultInjectingOsCalls::Rename(const char* from, const char* to) {
    return ShouldFail("rename", to) ? -1 : Ran(real_.Rename(from, to));
}
int FaultInjectingOsCalls::Unlink(const char* path) {
    return ShouldFail("unlink", path) ? -1 : Ran(real_.Unlink(path));
}

}  // namespace tarvilon::test
