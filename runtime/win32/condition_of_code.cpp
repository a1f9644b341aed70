// Windows: the Win32 calls report their own codes, the C library errno.
#include <windows.h>

#include "runtime/system/condition_of_code.h"

namespace tarvilon {
namespace {

IoCondition WindowsConditionOf(int errorCode) {
    switch (errorCode) {
        case ERROR_FILE_NOT_FOUND:
            return IoCondition::kFileNotFound;
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_INVALID_NAME:  // a character no file name may hold
        case ERROR_BAD_PATHNAME:
        case ERROR_FILENAME_EXCED_RANGE:  // too long even in the \\?\ form
        case ERROR_DIRECTORY:
            return IoCondition::kPathNotFound;
        case ERROR_TOO_MANY_OPEN_FILES:
            return IoCondition::kTooManyOpenFiles;
        case ERROR_ACCESS_DENIED:  // a folder opened as a file among them
            return IoCondition::kAccessDenied;
        default:  // ERROR_SHARING_VIOLATION (32), ERROR_DISK_FULL (112), ...
            return IoCondition::kOther;
    }
}

}  // namespace

IoCondition ConditionOf(int errorCode, ErrorCodeKind kind) {
    if (kind == ErrorCodeKind::kWindows) return WindowsConditionOf(errorCode);
    return ConditionOf(errorCode);
}

}  // namespace tarvilon
