#pragma once
// The watchdog's thread as each system needs it (posix/, win32/): one that
// takes no signal where the system has signals, so that a signal the tests
// send the process lands on the threads under test, as it would without this
// one; and one that no fork copies: where the system forks, the watchdog
// stops it before and starts it again after (TestWatchdog::StopForFork).

#include <functional>
#include <thread>

namespace tarvilon::test {

std::thread StartWatchdogThread(std::function<void()> body);

// Once in a process: every fork calls the watchdog's handlers.
void StopTheWatchdogAroundForks();

}  // namespace tarvilon::test
