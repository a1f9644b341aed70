#include "tests/support/watchdog_thread.h"

#include <utility>

namespace tarvilon::test {

// Windows sends a process no signals: a thread like any other.
std::thread StartWatchdogThread(std::function<void()> body) { return std::thread(std::move(body)); }

// Nor does a process fork there.
void StopTheWatchdogAroundForks() {}

}  // namespace tarvilon::test
