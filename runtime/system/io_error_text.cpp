/*
 * Sorts errno values into a few conditions and words each one, in two separate steps, so a caller
 * can pass a condition that errno alone would not give.
 */
#include "runtime/system/io_error_text.h"

#include <cerrno>

namespace tarvilon {

IoCondition ConditionOf(int errorCode) {
    switch (errorCode) {
        case ENOENT:
            return IoCondition::kFileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
            return IoCondition::kPathNotFound;
        case EMFILE:
        case ENFILE:
            return IoCondition::kTooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EISDIR:  // a folder where a file is wanted
            return IoCondition::kAccessDenied;
        default:
            return IoCondition::kOther;
    }
}

std::string IoErrorText(int errorCode, IoCondition condition) {
    switch (condition) {
        case IoCondition::kFileNotFound:
            return "File not found";
        case IoCondition::kPathNotFound:
            return "Invalid filename";
        case IoCondition::kTooManyOpenFiles:
            return "Too many open files";
        case IoCondition::kAccessDenied:
            return "File access denied";
        case IoCondition::kOther:
            break;
    }
    // Reached by kOther, which breaks out of the switch; the code shows in the text only here, so
    // 5 reads "I/O error 5", while the worded conditions drop their number.
    return "I/O error " + std::to_string(errorCode);
}

}  // namespace tarvilon
