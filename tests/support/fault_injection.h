#pragma once
// What the fault-injecting doubles of the seam have in common, whatever the
// system: which call is made to fail with which code, and the record of the
// calls made. Each system's double (tests/support/posix/ or win32/
// fault_injecting_os_calls.h) counts its calls through ShouldFail; a failing
// call leaves the chosen code where the system leaves its own (errno, or
// GetLastError()).
//
// A run may make its calls from several threads (reading ahead, writing
// behind): every call is counted and recorded under one lock, so the record
// is whole, though the order between the threads is the order they came in.

#include <cstddef>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tarvilon::test {

// Leaves `errorCode` as the failure of the call that has just failed.
void SetLastCallFailure(int errorCode);

class FaultInjection {
public:
    // Fail call number `callNumber` (1-based, counting calls of every kind);
    // with `forGood` every later call fails too.
    void FailAt(int callNumber, int errorCode, bool forGood = false) {
        failAt_ = callNumber;
        errorCode_ = errorCode;
        forGood_ = forGood;
    }
    // Fail the `occurrence`th call of the kind `call` (see CallLog); with
    // `onPath`, counting only calls on that name or on a descriptor opened
    // by that name.
    void FailCall(std::string_view call, int errorCode, int occurrence = 1, std::string_view onPath = {}) {
        failCall_ = call;
        failOccurrence_ = occurrence;
        failPath_ = onPath;
        errorCode_ = errorCode;
    }
    // Each write takes at most this many bytes.
    void LimitWritesTo(std::size_t bytes) { writeLimit_ = bytes; }
    // From now on every write takes nothing and reports no failure, as a
    // device may that cannot take more.
    void MakeWritesTakeNothing() { writesTakeNothing_ = true; }

    int Calls() const { return calls_; }
    bool Fired() const { return firedAt_ != 0; }
    // The number of the first call that was made to fail, 0 while none was.
    int FiredAt() const { return firedAt_; }
    // Every call in order by kind (the kinds are the system double's).
    const std::vector<std::string>& CallLog() const { return log_; }
    // The calls of these kinds, in order.
    std::vector<std::string> CallsOf(const std::set<std::string>& kinds) const;
    // The number of the last successful call of this kind, 0 if none.
    int LastSuccessOf(std::string_view kind) const;
    // The number of the first call of this kind on this name (or on a
    // descriptor opened by it), 0 if none.
    int FirstCallOn(std::string_view kind, std::string_view path) const;
    const std::set<int>& OpenDescriptors() const { return open_; }

protected:
    // Counts a call of this kind on `path` (a name, or "" for none); true
    // (the code set) when it is to fail.
    bool ShouldFail(const char* kind, const std::string& path = {});
    bool ShouldFailOn(const char* kind, int fd);
    // Records how a call that may have run for real ended.
    template <typename Result>
    Result Ran(Result result) {
        RecordOutcome(result != static_cast<Result>(-1));
        return result;
    }
    int Opened(int fd, const char* path = "");
    void Closed(int fd);
    int errorCode() const { return errorCode_; }
    std::size_t writeLimit() const { return writeLimit_; }
    bool writesTakeNothing() const { return writesTakeNothing_; }

private:
    bool ShouldFailLocked(const char* kind, const std::string& path);
    // Of the call this thread counted last.
    void RecordOutcome(bool succeeded);

    std::mutex mutex_;
    int failAt_ = 0;
    std::string failCall_;
    std::string failPath_;
    int failOccurrence_ = 0;
    int errorCode_ = 0;
    bool forGood_ = false;
    int calls_ = 0;
    int firedAt_ = 0;
    std::size_t writeLimit_ = 0;
    bool writesTakeNothing_ = false;
    std::set<int> open_;
    std::map<int, std::string> paths_;  // of the open descriptors
    std::vector<std::string> log_;
    std::vector<std::string> logPaths_;
    std::vector<bool> succeeded_;
};

}  // namespace tarvilon::test
