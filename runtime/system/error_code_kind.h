#pragma once

namespace tarvilon {

// Where the number of a failed OS call comes from. errno values and Windows'
// own codes (GetLastError) are two overlapping number spaces: 4 is EINTR and
// ERROR_TOO_MANY_OPEN_FILES, 13 is EACCES and ERROR_INVALID_DATA. A code never
// travels without its kind.
enum class ErrorCodeKind {
    kErrno,    // the C library and POSIX calls
    kWindows,  // the Win32 calls
};

}  // namespace tarvilon
