#pragma once
// Real OS calls, except the one a test picks: the Nth call (counting every
// call) fails with a chosen errno, once or from then on. Also tracks which
// descriptors are open, and can cap each write to a few bytes to exercise
// partial writes.

#include <cstddef>
#include <set>

#include "runtime/os_calls.h"

namespace tarvilon::test {

class FaultInjectingOsCalls final : public OsCalls {
public:
    // Fail call number `callNumber` (1-based); with `forGood` every later call fails too.
    void FailAt(int callNumber, int errorCode, bool forGood = false) {
        failAt_ = callNumber;
        errorCode_ = errorCode;
        forGood_ = forGood;
    }
    void LimitWritesTo(std::size_t bytes) { writeLimit_ = bytes; }

    int Calls() const { return calls_; }
    bool Fired() const { return fired_; }
    const std::set<int>& OpenDescriptors() const { return open_; }

    int Open(const char* path, int flags, mode_t mode) override;
    ssize_t Read(int fd, void* buffer, std::size_t size) override;
    ssize_t Write(int fd, const void* buffer, std::size_t size) override;
    int Close(int fd) override;
    int Lock(int fd, short type) override;
    int Truncate(int fd, off_t length) override;
    int Stat(int fd, struct stat* info) override;

private:
    bool ShouldFail();

    OsCalls& real_ = SystemOsCalls();
    int failAt_ = 0;
    int errorCode_ = 0;
    bool forGood_ = false;
    int calls_ = 0;
    bool fired_ = false;
    std::size_t writeLimit_ = 0;
    std::set<int> open_;
};

}  // namespace tarvilon::test
