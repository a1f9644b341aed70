/*
 * Answers the suite's system-neutral questions with POSIX values: errno codes for named failures,
 * the behaviour of unnamed files, and the call names that the fault-injecting double uses.
 */
#include "tests/support/system_codes.h"

#include <cerrno>

#include "tests/support/posix/fault_injecting_os_calls.h"

namespace tarvilon::test {

System ThisSystem() { return System::kPosix; }

SystemCode SharingViolation() { return {EAGAIN, ErrorCodeKind::kErrno}; }
SystemCode FileNotFound() { return {ENOENT, ErrorCodeKind::kErrno}; }
// The same code as FileNotFound: POSIX reports ENOENT for a missing folder on the way as well as
// for a missing file.
SystemCode PathNotFound() { return {ENOENT, ErrorCodeKind::kErrno}; }
SystemCode FolderAsFile() { return {EISDIR, ErrorCodeKind::kErrno}; }
SystemCode AccessDenied() { return {EACCES, ErrorCodeKind::kErrno}; }
SystemCode DiskFull() { return {ENOSPC, ErrorCodeKind::kErrno}; }
SystemCode DeviceFailure() { return {EIO, ErrorCodeKind::kErrno}; }
SystemCode ReadOnlyFileSystem() { return {EROFS, ErrorCodeKind::kErrno}; }

std::optional<SystemCode> Interrupted() { return SystemCode{EINTR, ErrorCodeKind::kErrno}; }

bool UnnamedFilesMayBeMissing() { return true; }
void RefuseUnnamedFiles(FaultInjectingOsCalls& os, int times) { os.RefuseUnnamedFiles(times); }
// A file opened with O_TMPFILE has no folder entry until it is linked.
bool UnnamedFilesShowInTheirFolder() { return false; }

std::string NullDevice() { return "/dev/null"; }

// These strings must match the kinds that FaultInjectingOsCalls passes to its fault check, here
// and in RemovingCall.
std::set<std::string> PuttingInPlaceCalls() { return {"rename"}; }
std::string RemovingCall() { return "unlink"; }

}  // namespace tarvilon::test
