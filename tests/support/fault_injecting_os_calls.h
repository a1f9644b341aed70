#pragma once
// The one fault-injecting double of the OS call seam: real calls, except the
// one a test picks. It fails either the Nth call of any kind (FailAt, to sweep
// a whole run) or the Nth call of one kind (FailCall: "create", "write",
// "fsync", "rename", ...), with a chosen errno, once or from then on. It can
// also cap each write to a few bytes (short writes), refuse unnamed files the
// way a file system without O_TMPFILE does, and it records every call by
// kind, so a test can see the order of syncs and renames, or whether a
// failure fired before or after the output was replaced. It tracks the
// descriptors it opened, so a test can see that nothing was left open.
//
// The command line's double (tests/cli/support) extends this one with the
// calls only the command line makes.

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/os_calls.h"

namespace tarvilon::test {

class FaultInjectingOsCalls : public virtual OsCalls {
public:
    // Fail call number `callNumber` (1-based, counting calls of every kind);
    // with `forGood` every later call fails too.
    void FailAt(int callNumber, int errorCode, bool forGood = false) {
        failAt_ = callNumber;
        errorCode_ = errorCode;
        forGood_ = forGood;
    }
    // Fail the `occurrence`th call of the kind `call` (see CallLog).
    void FailCall(std::string_view call, int errorCode, int occurrence = 1) {
        failCall_ = call;
        failOccurrence_ = occurrence;
        errorCode_ = errorCode;
    }
    // Each write takes at most this many bytes.
    void LimitWritesTo(std::size_t bytes) { writeLimit_ = bytes; }
    // The next `times` opens with O_TMPFILE fail with EOPNOTSUPP.
    void RefuseUnnamedFiles(int times) { refuseUnnamed_ = times; }

    int Calls() const { return calls_; }
    bool Fired() const { return firedAt_ != 0; }
    // The number of the first call that was made to fail, 0 while none was.
    int FiredAt() const { return firedAt_; }
    // Every call in order by kind: "open", "create" (an open that makes a
    // file: O_CREAT or O_TMPFILE), "read", "write", "close", "lock",
    // "truncate", "stat", "seek", "fsync", "fchmod", "fchown", "reserve",
    // "listxattr", "getxattr", "setxattr", "stat path", "lstat", "readlink",
    // "link", "rename", "unlink".
    const std::vector<std::string>& CallLog() const { return log_; }
    // The calls of these kinds, in order.
    std::vector<std::string> CallsOf(const std::set<std::string>& kinds) const;
    // The number of the last successful call of this kind, 0 if none.
    int LastSuccessOf(std::string_view kind) const;
    const std::set<int>& OpenDescriptors() const { return open_; }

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
    int Link(int fd, const char* path) override;
    int Rename(const char* from, const char* to) override;
    int Unlink(const char* path) override;

protected:
    // Counts a call of this kind; true (errno set) when it is to fail.
    bool ShouldFail(const char* kind);
    // Records how a call that may have run for real ended.
    template <typename Result>
    Result Ran(Result result) {
        succeeded_.back() = result != static_cast<Result>(-1);
        return result;
    }
    int Opened(int fd);
    int errorCode() const { return errorCode_; }

private:
    OsCalls& real_ = SystemOsCalls();
    int failAt_ = 0;
    std::string failCall_;
    int failOccurrence_ = 0;
    int errorCode_ = 0;
    bool forGood_ = false;
    int calls_ = 0;
    int firedAt_ = 0;
    int refuseUnnamed_ = 0;
    std::size_t writeLimit_ = 0;
    std::set<int> open_;
    std::vector<std::string> log_;
    std::vector<bool> succeeded_;
};

}  // namespace tarvilon::test
