#pragma once
// A thread of the tests' own (the watchdog's) that takes no signal where the
// system has signals: a signal the tests send the process lands on the
// threads under test, as it would without this one (posix/, win32/).

#include <functional>
#include <thread>

namespace tarvilon::test {

std::thread ThreadWithoutSignals(std::function<void()> body);

}  // namespace tarvilon::test
