#include "tests/support/thread_without_signals.h"

#include <utility>

namespace tarvilon::test {

// Windows sends a process no signals: a thread like any other.
std::thread ThreadWithoutSignals(std::function<void()> body) { return std::thread(std::move(body)); }

}  // namespace tarvilon::test
