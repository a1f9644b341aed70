#pragma once
// What this system reports for the conditions the tests bring about, from
// the system's own headers (tests/support/posix/, tests/support/win32/), so
// that a test built for every system spells no number and compares a code
// together with its kind.

#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "runtime/system/error_code_kind.h"
#include "runtime/system/exceptions.h"

namespace tarvilon::test {

// The system the suite is built for, for the few cases that apply to one alone.
enum class System { kPosix, kWindows };
System ThisSystem();

struct SystemCode {
    int code = 0;
    ErrorCodeKind kind = ErrorCodeKind::kErrno;
    friend bool operator==(const SystemCode&, const SystemCode&) = default;
};

inline SystemCode CodeOf(const EInOutError& error) { return {error.ErrorCode(), error.CodeKind()}; }

// Runs `action` and returns the code of the EInOutError it raised; code 0
// when it raised none.
template <typename Action>
SystemCode CodeOfFailure(Action action) {
    try {
        action();
    } catch (const EInOutError& error) {
        return CodeOf(error);
    }
    return {};
}

inline void PrintTo(const SystemCode& c, std::ostream* out) {
    *out << (c.kind == ErrorCodeKind::kWindows ? "Windows code " : "errno ") << c.code;
}

// An open refused because a stream of this program holds the file: POSIX a
// lock held (EAGAIN), Windows the sharing violation (32).
SystemCode SharingViolation();
SystemCode FileNotFound();
// A name in a folder that does not exist.
SystemCode PathNotFound();
// A folder opened as a file.
SystemCode FolderAsFile();
// The user may not do that, such as add a file to a folder.
SystemCode AccessDenied();
SystemCode DiskFull();
// A device that fails to read or write.
SystemCode DeviceFailure();
// A file made on a file system that takes no writes: POSIX one mounted
// read-only (EROFS), Windows a write-protected medium.
SystemCode ReadOnlyFileSystem();

// POSIX: a call cut short by a signal (EINTR), which is made again; Windows
// calls are never interrupted so.
std::optional<SystemCode> Interrupted();

class FaultInjectingOsCalls;
// Whether a file system may lack unnamed temporary files (POSIX: O_TMPFILE),
// and making the double's one such for the next `times` tries. Windows
// always has them (files marked to go at their close).
bool UnnamedFilesMayBeMissing();
void RefuseUnnamedFiles(FaultInjectingOsCalls& os, int times);
// Whether an unnamed temporary file shows in its folder while it is open
// (Windows: its files marked to go at their close do).
bool UnnamedFilesShowInTheirFolder();

// The device that takes every byte and keeps none: /dev/null, NUL.
std::string NullDevice();

// The double's kinds of call that put a finished output in place, and that
// remove a temporary file's name.
std::set<std::string> PuttingInPlaceCalls();
std::string RemovingCall();

}  // namespace tarvilon::test
