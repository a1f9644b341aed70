#pragma once
// What ctrl_c_at_rename_test.cpp and its child, ctrl_c_at_rename.cpp, share.

#include <windows.h>

namespace tarvilon::test {

inline constexpr char kNewOutput[] = "new output, whole";
// The child's own ends, none of them the console event's.
enum ChildEnd : UINT {
    kChildFailed = 90,         // a call or the replacement failed
    kNoConsoleEvent = 91,      // no console, or the event never reached the handlers
    kNotEndedByTheEvent = 92,  // the output is in place but the process lives on
};
// How long the child waits for the event at most: short beside the test's
// watchdog, so that the child's own end is seen.
inline constexpr DWORD kChildPatienceMs = 5'000;

}  // namespace tarvilon::test
