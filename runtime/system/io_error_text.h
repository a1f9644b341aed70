#pragma once
// The words users see for a failed file call. They belong to the condition
// behind the failure, not to the number a system gives it, so they read the
// same on every system: a few conditions have words of their own, everything
// else reads "I/O error N" with the system's number.

#include <string>

namespace tarvilon {

enum class IoCondition {
    kFileNotFound,      // "File not found"
    kPathNotFound,      // "Invalid filename": a folder on the way is missing or no folder
    kTooManyOpenFiles,  // "Too many open files"
    kAccessDenied,      // "File access denied", a folder opened as a file among them
    kOther,             // "I/O error N"
};

// The condition errno alone tells. ENOENT reads as "file not found"; only
// the name tells whether it was the folder that was missing (POSIX:
// runtime/posix/name_failure.h). A code of either kind:
// runtime/system/condition_of_code.h.
IoCondition ConditionOf(int errorCode);

std::string IoErrorText(int errorCode, IoCondition condition);
inline std::string IoErrorText(int errorCode) { return IoErrorText(errorCode, ConditionOf(errorCode)); }

}  // namespace tarvilon
