#include "tests/support/test_watchdog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "tests/support/test_time_limit.h"
#include "tests/support/watchdog_thread.h"

namespace tarvilon::test {
namespace {

// What EndOnTimeout registered. Touched under its own lock, so that a test
// that registers while the watchdog expires does not race it.
struct TimeoutEnds {
    std::mutex mutex;
    std::vector<void (*)()> ends;
};

TimeoutEnds& Ends() {
    static TimeoutEnds* const ends = new TimeoutEnds;  // never destroyed: used to the very end
    return *ends;
}

// The program's watchdog while it lives, for the forks.
TestWatchdog* watching = nullptr;

std::string Name(const testing::TestInfo& test) { return std::string(test.test_suite_name()) + "." + test.name(); }

}  // namespace

// Arms the watchdog for each test, and for each suite's set-up and
// tear-down around its tests.
class TestWatchdog::Listener final : public testing::EmptyTestEventListener {
public:
    explicit Listener(TestWatchdog& watchdog) : watchdog_(watchdog) {}
    void OnTestSuiteStart(const testing::TestSuite& suite) override {
        watchdog_.Arm(std::string("the set-up of ") + suite.name());
    }
    void OnTestStart(const testing::TestInfo& test) override { watchdog_.Arm(Name(test)); }
    void OnTestEnd(const testing::TestInfo& test) override { watchdog_.Arm("after " + Name(test)); }
    void OnTestSuiteEnd(const testing::TestSuite&) override { watchdog_.Disarm(); }

private:
    TestWatchdog& watchdog_;
};

TestWatchdog::TestWatchdog() : limit_(TestTimeLimit()), listener_(new Listener(*this)) {
    testing::UnitTest::GetInstance()->listeners().Append(listener_);
    StartThread();
    watching = this;
    StopTheWatchdogAroundForks();
}

TestWatchdog::~TestWatchdog() {
    watching = nullptr;
    delete testing::UnitTest::GetInstance()->listeners().Release(listener_);
    StopThread();
}

void TestWatchdog::StopForFork() {
    if (watching) watching->StopThread();
}

void TestWatchdog::StartAfterFork(bool inTheChild) {
    if (!watching) return;
    if (inTheChild)
        watching = nullptr;  // its copy there stays as it is, without a thread
    else
        watching->StartThread();
}

void TestWatchdog::StartThread() {
    if (thread_.joinable()) return;
    {
        const std::lock_guard lock(mutex_);
        ending_ = false;
    }
    thread_ = StartWatchdogThread([this] { Watch(); });
}

void TestWatchdog::StopThread() {
    if (!thread_.joinable()) return;
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void TestWatchdog::Arm(std::string what) {
    {
        const std::lock_guard lock(mutex_);
        what_ = std::move(what);
        deadline_ = std::chrono::steady_clock::now() + limit_;
    }
    changed_.notify_all();
}

void TestWatchdog::Disarm() {
    {
        const std::lock_guard lock(mutex_);
        what_.clear();
    }
    changed_.notify_all();
}

void TestWatchdog::Watch() {
    std::unique_lock lock(mutex_);
    while (!ending_) {
        if (what_.empty()) {
            changed_.wait(lock);
        } else if (std::chrono::steady_clock::now() >= deadline_) {
            Expire();
        } else {
            changed_.wait_until(lock, deadline_);
        }
    }
}

// On the watchdog's thread, its lock held: nothing is armed any more.
void TestWatchdog::Expire() {
    std::fprintf(stderr,
                 "[ TIMEOUT  ] %s: still running after %lld s, the program ended\n"
                 "             (the limit of one test; TARVILON_TEST_TIME_LIMIT=SECONDS sets another)\n",
                 what_.c_str(), static_cast<long long>(limit_.count()));
    std::fflush(stderr);
    {
        TimeoutEnds& ends = Ends();
        const std::lock_guard lock(ends.mutex);
        for (void (*end)() : ends.ends) end();
    }
    std::abort();
}

void EndOnTimeout(void (*end)()) {
    TimeoutEnds& ends = Ends();
    const std::lock_guard lock(ends.mutex);
    ends.ends.push_back(end);
}

}  // namespace tarvilon::test
