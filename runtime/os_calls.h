#pragma once
// The seam every file call of the program goes through: one object of this
// kind, so that a test can make any call fail with a chosen code. Its calls
// are the system's own, declared for each system in runtime/posix/os_calls.h
// and runtime/win32/os_calls.h; the build names the one it is for. Code built
// for every system (the text streams, the engine, the programs) uses what
// both have: Read, Write, Seek and Close of a descriptor, SystemOsCalls, and
// the failure of the call that has just failed (LastCallFailure in
// exceptions.h, LastCallInterrupted in retry_on_interrupt.h).

#include TARVILON_SYSTEM_OS_CALLS

namespace tarvilon {

// The real calls of this process.
OsCalls& SystemOsCalls();

}  // namespace tarvilon
