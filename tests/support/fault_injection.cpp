/*
 * Keeps the numbered record of calls, decides which of them fail, and answers questions about the
 * record afterwards. Three vectors grow together, so index i in each belongs to call i + 1. The
 * counting methods take the lock; the queries read without it, so they belong after the run's
 * other threads have finished.
 */
#include "tests/support/fault_injection.h"

#include <algorithm>
#include <iterator>

namespace tarvilon::test {
namespace {

// The number of the call this thread counted last, for its outcome.
thread_local std::size_t lastCallOfThisThread = 0;

}  // namespace

bool FaultInjection::ShouldFail(const char* kind, const std::string& path) {
    std::lock_guard lock(mutex_);
    return ShouldFailLocked(kind, path);
}

bool FaultInjection::ShouldFailLocked(const char* kind, const std::string& path) {
    ++calls_;
    lastCallOfThisThread = log_.size();
    log_.emplace_back(kind);
    logPaths_.push_back(path);
    // A call counts as unsuccessful until RecordOutcome says otherwise, so one made to fail needs
    // no further record.
    succeeded_.push_back(false);
    const int occurrence = ++namedCounts_[{kind, path}];
    bool fail = failAt_ != 0 && (calls_ == failAt_ || (forGood_ && calls_ > failAt_));
    // The countdown is last in the condition, so only matching calls move it. From 2, the second
    // match reaches 0 and fails; later ones go below 0 and pass.
    if (!failCall_.empty() && failCall_ == kind && (failPath_.empty() || failPath_ == path) && --failOccurrence_ == 0)
        fail = true;
    if (failNamed_ && ((failNamed_->kind == kind && failNamed_->path == path && failNamed_->occurrence == occurrence) ||
                       (forGood_ && firedAt_ != 0)))
        fail = true;
    if (!fail) return false;
    if (firedAt_ == 0) firedAt_ = calls_;
    SetLastCallFailure(errorCode_);
    return true;
}

bool FaultInjection::ShouldFailOn(const char* kind, int fd) {
    std::lock_guard lock(mutex_);
    const auto known = paths_.find(fd);
    // The lock is already held and the mutex is not recursive, so this must call the Locked form.
    return ShouldFailLocked(kind, known == paths_.end() ? std::string() : known->second);
}

bool FaultInjection::ShouldWriteNothing(int fd) {
    std::lock_guard lock(mutex_);
    if (nothingWrittenAt_ == 0) return false;
    const auto known = paths_.find(fd);
    if (!nothingWrittenOn_.empty() && (known == paths_.end() || known->second != nothingWrittenOn_)) return false;
    // The count stops at 0, which the first check takes as off, so just one write is affected.
    return --nothingWrittenAt_ == 0;
}

void FaultInjection::RecordOutcome(bool succeeded) {
    std::lock_guard lock(mutex_);
    // Other threads may have added calls since, so the end of the vector may not be this thread's
    // call.
    succeeded_[lastCallOfThisThread] = succeeded;
}

// CloseWithFaults calls this before the real close. Afterwards the system may give the number to
// another thread's open, whose entry would then be erased.
void FaultInjection::Closed(int fd) {
    std::lock_guard lock(mutex_);
    open_.erase(fd);
    paths_.erase(fd);
}

int FaultInjection::FirstCallOn(std::string_view kind, std::string_view path) const {
    for (std::size_t i = 0; i < log_.size(); ++i)
        if (log_[i] == kind && logPaths_[i] == path) return static_cast<int>(i + 1);
    return 0;
}

std::vector<std::string> FaultInjection::CallsOf(const std::set<std::string>& kinds) const {
    std::vector<std::string> calls;
    std::copy_if(log_.begin(), log_.end(), std::back_inserter(calls),
                 [&](const std::string& k) { return kinds.contains(k); });
    return calls;
}

std::vector<FaultInjection::NamedCall> FaultInjection::NamedCalls() const {
    std::map<std::pair<std::string, std::string>, int> counts;
    std::vector<NamedCall> calls;
    for (std::size_t i = 0; i < log_.size(); ++i)
        calls.push_back({log_[i], logPaths_[i], ++counts[{log_[i], logPaths_[i]}]});
    return calls;
}

int FaultInjection::LastSuccessOf(std::string_view kind) const {
    // The index runs one ahead of the element, so the unsigned count can stop at 0 and is itself
    // the call's number.
    for (std::size_t i = log_.size(); i > 0; --i)
        if (log_[i - 1] == kind && succeeded_[i - 1]) return static_cast<int>(i);
    return 0;
}

int FaultInjection::Opened(int fd, const char* path) {
    std::lock_guard lock(mutex_);
    if (fd >= 0) {
        open_.insert(fd);
        paths_[fd] = path;
    }
    return fd;
}

}  // namespace tarvilon::test
