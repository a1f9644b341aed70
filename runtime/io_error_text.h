#pragma once
// The words users see for a failed file call. They belong to the condition
// behind the failure, not to the number a system gives it, so they read the
// same on every system: a few conditions have words of their own, everything
// else reads "I/O error N" with the system's number.

#include <string>

#include "runtime/error_code_kind.h"

namespace tarvilon {
class OsCalls;
}

namespace tarvilon {

enum class IoCondition {
    kFileNotFound,      // "File not found"
    kPathNotFound,      // "Invalid filename": a folder on the way is missing or no folder
    kTooManyOpenFiles,  // "Too many open files"
    kAccessDenied,      // "File access denied", a folder opened as a file among them
    kOther,             // "I/O error N"
};

// The condition errno alone tells. ENOENT reads as "file not found"; only
// the name tells whether it was the folder that was missing (see below).
IoCondition ConditionOf(int errorCode);

// The condition of a call on `name` that failed with errorCode: ENOENT where
// the folder that should hold the file does not exist is "path not found".
IoCondition ConditionOfNameFailure(OsCalls& os, int errorCode, const std::string& name);

std::string IoErrorText(int errorCode, IoCondition condition);
inline std::string IoErrorText(int errorCode) { return IoErrorText(errorCode, ConditionOf(errorCode)); }


}  // namespace tarvilon
