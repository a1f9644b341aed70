#pragma once
// The seam every file call of the program goes through: one object of this
// kind, so that a test can make any call fail with a chosen code. Its calls
// are the system's own, a table for each system (runtime/posix/os_calls.h,
// runtime/win32/os_calls.h) that only that system's layer and the tests of
// it include. Everything else knows the seam by name only, and hands it to
// the calls of runtime/system/, which each system's layer makes through its
// own table.

namespace tarvilon {

class OsCalls;

// The real calls of this process. One file per system: runtime/posix/,
// runtime/win32/os_calls.cpp.
OsCalls& SystemOsCalls();

}  // namespace tarvilon
