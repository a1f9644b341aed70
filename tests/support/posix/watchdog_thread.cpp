#include "tests/support/watchdog_thread.h"

#include <pthread.h>
#include <signal.h>

#include <mutex>
#include <utility>

#include "tests/support/test_watchdog.h"

namespace tarvilon::test {
namespace {

// Every signal blocked on the calling thread while it lives, then its own
// mask back.
class AllSignalsBlocked {
public:
    AllSignalsBlocked() {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &before_);
    }
    ~AllSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    AllSignalsBlocked(const AllSignalsBlocked&) = delete;
    AllSignalsBlocked& operator=(const AllSignalsBlocked&) = delete;

private:
    sigset_t before_;
};

}  // namespace

// A new thread starts with its creator's mask.
std::thread StartWatchdogThread(std::function<void()> body) {
    const AllSignalsBlocked blocked;
    return std::thread(std::move(body));
}

void StopTheWatchdogAroundForks() {
    static std::once_flag registered;
    std::call_once(registered, [] {
        pthread_atfork(
            TestWatchdog::StopForFork, [] { TestWatchdog::StartAfterFork(false); },
            [] { TestWatchdog::StartAfterFork(true); });
    });
}

}  // namespace tarvilon::test
