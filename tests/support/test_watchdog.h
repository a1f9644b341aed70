#pragma once
// Ends a GoogleTest program whose test has run longer than TestTimeLimit():
// a fault that loses a wake-up or leaves a thread waiting would otherwise
// hang the program until ctest's own limit (25 minutes) and say nothing of
// where. The watchdog prints the test's name and the limit, ends the
// processes the test started (EndOnTimeout) and aborts. It also watches a
// suite's set-up and tear-down, under the suite's name.
//
// Every GoogleTest program of the suite has one, in its main() (gtest_main.cpp,
// gui_gtest_main.cpp):
//
//     testing::InitGoogleTest(&argc, argv);
//     const tarvilon::test::TestWatchdog watchdog;
//     return RUN_ALL_TESTS();

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace tarvilon::test {

class TestWatchdog {
public:
    // Adds its listener to GoogleTest's and starts its thread, which takes
    // no signal: the tests send the process signals its own threads handle.
    TestWatchdog();
    // Takes its listener back and ends its thread.
    ~TestWatchdog();
    TestWatchdog(const TestWatchdog&) = delete;
    TestWatchdog& operator=(const TestWatchdog&) = delete;

    // What runs now, for at most the limit from now.
    void Arm(std::string what);
    void Disarm();

    // Around every fork of the process (the system's layer calls them, as
    // pthread_atfork's handlers): the program's watchdog ends its thread, so
    // that the fork copies a process of one thread where the test runs no
    // other (ThreadSanitizer lets only such a child start threads), and
    // starts it again in the parent, its deadline kept. The child has no
    // watchdog.
    static void StopForFork();
    static void StartAfterFork(bool inTheChild);

private:
    class Listener;
    void StartThread();
    void StopThread();
    void Watch();
    [[noreturn]] void Expire();

    const std::chrono::seconds limit_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string what_;  // empty while nothing is watched
    std::chrono::steady_clock::time_point deadline_;
    bool ending_ = false;
    Listener* listener_;  // GoogleTest's while the watchdog lives
    std::thread thread_;
};

// Called on the watchdog's thread when a test has run out of time, before
// the program aborts: ends what the tests started (the child processes of
// posix/child_process.h). At most a few, each registered once.
void EndOnTimeout(void (*end)());

}  // namespace tarvilon::test
