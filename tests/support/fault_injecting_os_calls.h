#pragma once
// The fault-injecting double of the seam for the system the build is for:
// tests/support/posix/fault_injecting_os_calls.h or
// tests/support/win32/fault_injecting_os_calls.h, named by the build. Both
// share their control (fault_injection.h); their kinds of call are the
// system's.

#include TARVILON_SYSTEM_FAULT_DOUBLE
