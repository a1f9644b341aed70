/*
 * Checks a link's owner against the user and the folder holding it, and returns quietly when it
 * may be followed.
 */
#include "runtime/posix/protected_link.h"

#include <unistd.h>

#include <cerrno>

#include "runtime/system/exceptions.h"
#include "runtime/posix/name_failure.h"
#include "runtime/posix/os_calls.h"
#include "runtime/system/folder_of.h"
#include "runtime/system/retry_on_interrupt.h"

namespace tarvilon {

void RequireFollowable(OsCalls& os, const std::string& path, const struct stat& link) {
    const std::string folder = FolderOf(path);
    struct stat holder {};
    if (RetryOnInterrupt([&] { return os.StatPath(folder.c_str(), &holder); }) != 0)
        throw NameFailure(os, errno, folder);
    const bool shared = (holder.st_mode & S_ISVTX) && (holder.st_mode & S_IWOTH);
    // In a folder of mode 1777 owned by 0, user 1000 may follow links of 1000 or 0; one of 1001
    // raises.
    if (shared && link.st_uid != geteuid() && link.st_uid != holder.st_uid) throw EInOutError(EACCES);
}

}  // namespace tarvilon
