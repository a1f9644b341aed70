#pragma once
// How long one test of the suite may run before its watchdog ends it
// (test_watchdog.h for the GoogleTest programs, QtTest's own for the QtTest
// ones): the seconds in TARVILON_TEST_TIME_LIMIT where that is set, else the
// build's default, TARVILON_TEST_TIME_LIMIT_SECONDS (tests/support/CMakeLists.txt:
// a minute, three under the sanitizers and under wine). Every test takes a
// second or two at most; the limit is for a hang, which would otherwise wait
// for ctest's own limit and say nothing of which test hung.

#include <chrono>
#include <cstdlib>

namespace tarvilon::test {

inline std::chrono::seconds TestTimeLimit() {
    if (const char* set = std::getenv("TARVILON_TEST_TIME_LIMIT")) {
        char* end = nullptr;
        const long seconds = std::strtol(set, &end, 10);
        if (end != set && *end == '\0' && seconds > 0) return std::chrono::seconds(seconds);
    }
    return std::chrono::seconds(TARVILON_TEST_TIME_LIMIT_SECONDS);
}

}  // namespace tarvilon::test
