// Windows: the Win32 calls report their own codes, the C library errno.
#include <windows.h>

#include <string>

#include "runtime/io_error_text.h"

namespace tarvilon {
namespace {

std::string WindowsIoErrorText(int errorCode) {
    switch (errorCode) {
        case ERROR_FILE_NOT_FOUND:
            return "File not found";
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_INVALID_NAME:          // a character no file name may hold
        case ERROR_BAD_PATHNAME:
        case ERROR_FILENAME_EXCED_RANGE:  // too long even in the \\?\ form
        case ERROR_DIRECTORY:
            return "Invalid filename";
        case ERROR_TOO_MANY_OPEN_FILES:
            return "Too many open files";
        case ERROR_ACCESS_DENIED:
            return "File access denied";
        default:  // ERROR_SHARING_VIOLATION (32), ERROR_DISK_FULL (112), ...
            return "I/O error " + std::to_string(errorCode);
    }
}

}  // namespace

std::string IoErrorText(int errorCode, ErrorCodeKind kind) {
    if (kind == ErrorCodeKind::kWindows) return WindowsIoErrorText(errorCode);
    return IoErrorText(errorCode);
}

}  // namespace tarvilon
