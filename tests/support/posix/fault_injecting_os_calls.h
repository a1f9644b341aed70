#pragma once
// The fault-injecting double of the POSIX seam: real calls, except the one a
// test picks (see fault_injection.h). It fails the Nth call of any kind
// (FailAt, to sweep a run on one thread), the Nth call of one kind (FailCall:
// "create", "write", "fsync", "rename", ...), or the Nth of one kind on one
// name (FailNamedCall, to sweep a run of several threads), with a chosen
// errno, once or from then on. It can also cap each write to a few bytes
// (short writes), make one write take no byte without a failure (as a device
// may), refuse unnamed files the way a file system without O_TMPFILE does,
// and it records every call by
// kind, so a test can see the order of syncs and renames, or whether a
// failure fired before or after the output was replaced. It tracks the
// descriptors it opened, so a test can see that nothing was left open.

#include "runtime/posix/os_calls.h"
#include "runtime/system/os_calls.h"
#include "tests/support/fault_injection.h"

namespace tarvilon::test {

class FaultInjectingOsCalls : public OsCalls, public FaultInjection {
public:
    // The name the ends of a pipe made by MakePipe count as opened by, for
    // FailCall's `onPath`: a pipe has none of its own.
    static constexpr const char* kPipeName = "(pipe)";

    // The next `times` opens with O_TMPFILE fail with EOPNOTSUPP.
    void RefuseUnnamedFiles(int times) { refuseUnnamed_ = times; }

    // The kinds of call in CallLog: "open", "create" (an open that makes a
    // file: O_CREAT or O_TMPFILE), "read", "write", "close", "dup", "lock",
    // "truncate", "stat", "seek", "fsync", "fchmod", "fchown", "reserve",
    // "listxattr", "getxattr", "setxattr", "pipe", "tee", "peek", "stat path", "lstat",
    // "readlink", "link", "rename", "unlink".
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

private:
    OsCalls& real_ = SystemOsCalls();
    int refuseUnnamed_ = 0;
};

}  // namespace tarvilon::test
