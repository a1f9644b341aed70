#include "runtime/posix/name_failure.h"

#include <sys/stat.h>

#include <cerrno>

#include "runtime/posix/os_calls.h"
#include "runtime/system/folder_of.h"
#include "runtime/system/retry_on_interrupt.h"

// Telling "file not found" from "path not found" needs a look at the folder,
// through the seam; the rest of the texts need no file call at all.

namespace tarvilon {

IoCondition ConditionOfNameFailure(OsCalls& os, int errorCode, const std::string& name) {
    if (errorCode != ENOENT) return ConditionOf(errorCode);
    if (name.find('/') == std::string::npos) return IoCondition::kFileNotFound;  // the current folder
    const std::string folder = FolderOf(name);
    struct stat info {};
    if (RetryOnInterrupt([&] { return os.StatPath(folder.c_str(), &info); }) != 0)
        return errno == ENOENT || errno == ENOTDIR ? IoCondition::kPathNotFound : IoCondition::kFileNotFound;
    return S_ISDIR(info.st_mode) ? IoCondition::kFileNotFound : IoCondition::kPathNotFound;
}

EInOutError NameFailure(OsCalls& os, int errorCode, const std::string& name) {
    return EInOutError(errorCode, ConditionOfNameFailure(os, errorCode, name));
}

}  // namespace tarvilon
