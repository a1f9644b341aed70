#pragma once
// What the fault-injecting doubles of the seam have in common, whatever the
// system: which call is made to fail with which code, and the record of the
// calls made. Each system's double (tests/support/posix/ or win32/
// fault_injecting_os_calls.h) counts its calls through ShouldFail; a failing
// call leaves the chosen code where the system leaves its own (errno, or
// GetLastError()).
//
// A run may make its calls from several threads (reading ahead, writing
// behind, taking turns): every call is counted and recorded under one lock,
// so the record is whole, though the order between the threads is the order
// they came in. A number counting every call (FailAt) may so mean another
// call in the next run; a call known by its kind, its name and its place
// among those (NamedCall) is the same call in every run.

#include <algorithm>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvilon::test {

// Leaves `errorCode` as the failure of the call that has just failed.
void SetLastCallFailure(int errorCode);

class FaultInjection {
public:
    // A call known by its kind (see CallLog), the name it is on ("" for a
    // descriptor the double did not open, such as standard output) and its
    // place among the calls of that kind on that name. Each name's calls of
    // a kind are made one at a time in an order the run fixes, whichever
    // thread makes them (the reads of the input, the writes of an output):
    // so it names the same call in every run of the same command on the
    // same names, where a number counting every call may not.
    struct NamedCall {
        std::string kind;
        std::string path;
        int occurrence = 0;  // 1-based
    };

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
    // Fail that call; with `forGood` every call after it too.
    void FailNamedCall(const NamedCall& call, int errorCode, bool forGood = false) {
        failNamed_ = call;
        errorCode_ = errorCode;
        forGood_ = forGood;
    }
    // Each write takes at most this many bytes.
    void LimitWritesTo(std::size_t bytes) { writeLimit_ = bytes; }
    // The `occurrence`th write (with `onPath`, counting only writes to a
    // descriptor opened by that name) takes no byte and reports no failure,
    // as a device may: it returns 0.
    void WriteNothingAt(int occurrence = 1, std::string_view onPath = {}) {
        nothingWrittenAt_ = occurrence;
        nothingWrittenOn_ = onPath;
    }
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
    // Every call so far, in the order they came, each known as NamedCall.
    std::vector<NamedCall> NamedCalls() const;

protected:
    // Counts a call of this kind on `path` (a name, or "" for none); true
    // (the code set) when it is to fail.
    bool ShouldFail(const char* kind, const std::string& path = {});
    bool ShouldFailOn(const char* kind, int fd);
    // Counts a write to `fd` that did not fail; true when it is to take
    // nothing (WriteNothingAt).
    bool ShouldWriteNothing(int fd);
    // Records how a call that may have run for real ended.
    template <typename Result>
    Result Ran(Result result) {
        RecordOutcome(result != static_cast<Result>(-1));
        return result;
    }
    int Opened(int fd, const char* path = "");
    void Closed(int fd);
    // A write to `fd` as the double makes it on either system: failed, taking
    // nothing, or the real one (`write(bytes)`) given at most the limit.
    template <typename RealWrite>
    auto WriteWithFaults(int fd, std::size_t size, RealWrite write) -> decltype(write(size)) {
        using Result = decltype(write(size));
        if (ShouldFailOn("write", fd)) return -1;
        if (ShouldWriteNothing(fd) || writesTakeNothing_) return Ran(Result{0});
        if (writeLimit_ != 0) size = std::min(size, writeLimit_);
        return Ran(write(size));
    }
    // A close of `fd`: the real one (`close()`) is made even when the close
    // is to fail, as the descriptor is gone after a failed close on either
    // system.
    template <typename RealClose>
    int CloseWithFaults(int fd, RealClose close) {
        const bool fail = ShouldFailOn("close", fd);
        Closed(fd);
        const int result = close();
        if (!fail) return Ran(result);
        SetLastCallFailure(errorCode_);
        return -1;
    }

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
    std::optional<NamedCall> failNamed_;
    std::map<std::pair<std::string, std::string>, int> namedCounts_;  // calls so far by kind and name
    int calls_ = 0;
    int firedAt_ = 0;
    std::size_t writeLimit_ = 0;
    int nothingWrittenAt_ = 0;
    std::string nothingWrittenOn_;
    bool writesTakeNothing_ = false;
    std::set<int> open_;
    std::map<int, std::string> paths_;  // of the open descriptors
    std::vector<std::string> log_;
    std::vector<std::string> logPaths_;
    std::vector<bool> succeeded_;
};

}  // namespace tarvilon::test
