#pragma once
// The failure of the seam's call that has just failed, as its system reports
// it: errno on POSIX, GetLastError() on Windows. One file per system:
// runtime/posix/, runtime/win32/last_call.cpp.

#include "runtime/system/exceptions.h"

namespace tarvilon {

// Its failure, with its code as the system reports it.
EInOutError LastCallFailure();

// Whether it was interrupted by a signal and is to be made again (POSIX:
// EINTR; Windows calls are never interrupted so).
bool LastCallInterrupted();

// The failure of a write that took nothing and reported nothing, which made
// again would be repeated for ever: the system's code for a device that
// fails to write (POSIX EIO, Windows ERROR_WRITE_FAULT).
EInOutError NothingWritten();

}  // namespace tarvilon
