/*
 * Turns a failed call's code into the words users see, in two steps: the code is sorted into a
 * condition, and the condition picks the text. Where the name is known, a second look at the disk
 * tells a missing folder from a missing file.
 */
#include "runtime/io_error_text.h"

#include <cerrno>
#include <filesystem>

#include "runtime/retry_on_interrupt.h"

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

IoCondition ConditionOfNameFailure(OsCalls& os, int errorCode, const std::string& name) {
    // ENOENT alone is ambiguous; other codes are sorted without touching the disk.
    if (errorCode != ENOENT) return ConditionOf(errorCode);
    const std::string folder = std::filesystem::path(name).parent_path().string();
    // For "a.txt" the parent is empty, and looking up "" would fail with ENOENT and blame the
    // folder.
    if (folder.empty()) return IoCondition::kFileNotFound;  // the current folder
    struct stat info {};
    // A lookup refused for another reason, such as EACCES, does not prove the folder missing, so
    // the file is reported instead.
    if (RetryOnInterrupt([&] { return os.StatPath(folder.c_str(), &info); }) != 0)
        return errno == ENOENT || errno == ENOTDIR ? IoCondition::kPathNotFound : IoCondition::kFileNotFound;
    return S_ISDIR(info.st_mode) ? IoCondition::kFileNotFound : IoCondition::kPathNotFound;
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
    // The number is shown only here: 5 gives "I/O error 5".
    return "I/O error " + std::to_string(errorCode);
}

}  // namespace tarvilon
