/*
 * Makes temporary files, nameless or under a given name, and can give a nameless one a name later
 * by a hard link. An empty optional tells the caller that this way is closed (no nameless files
 * here, or the name is taken); other failures raise. The outcome is read from errno, so nothing
 * may come between a failed call and its check.
 */
#include "runtime/system/temporary_files.h"

#include <fcntl.h>

#include <cerrno>

#include "runtime/posix/os_calls.h"
#include "runtime/posix/temporary_file_mode.h"
#include "runtime/system/fresh_name.h"
#include "runtime/system/retry_on_interrupt.h"

namespace tarvilon {

std::optional<UniqueFd> CreateNamelessFile(OsCalls& os, const std::string& folder) {
    UniqueFd fd(os, RetryOnInterrupt(
                        [&] { return os.Open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, kTemporaryFileMode); }));
    if (fd.IsOpen()) return fd;
    // EOPNOTSUPP: this file system keeps no unnamed files; EISDIR, EINVAL:
    // this kernel knows none.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) throw FolderCallFailure();
    return std::nullopt;
}

std::optional<TemporaryFile> CreateFileNamed(OsCalls& os, const std::string& name) {
    // O_EXCL makes the open fail with EEXIST where the name exists, even as a symbolic link, so no
    // other file is opened in its place.
    const int fd = RetryOnInterrupt(
        [&] { return os.Open(name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOCTTY, kTemporaryFileMode); });
    if (fd >= 0) return TemporaryFile{UniqueFd(os, fd), name, true};
    if (errno != EEXIST) throw FolderCallFailure();
    return std::nullopt;
}

void KeepTemporaryName(OsCalls& os, TemporaryFile& file, const std::string& folder) {
    if (!file.name.empty()) return;  // a named one's name stays from the start
    // The name is stored only once a link has succeeded: a throw leaves it empty.
    file.name = TakeFreshName(folder, [&](const std::string& name) {
        if (RetryOnInterrupt([&] { return os.Link(file.fd.Get(), name.c_str()); }) == 0) return true;
        if (errno != EEXIST) throw FolderCallFailure();
        return false;
    });
}

int RemoveName(OsCalls& os, const std::string& name) { return os.Unlink(name.c_str()); }

EInOutError FolderCallFailure() {
    // Copied first, before another call can change errno.
    const int errorCode = errno;
    return EInOutError(errorCode, errorCode == ENOENT ? IoCondition::kPathNotFound : ConditionOf(errorCode));
}

EInOutError NameTaken() { return EInOutError(EEXIST); }

std::string NameInFolder(const std::string& folder, const std::string& leaf) { return folder + "/" + leaf; }

bool RefusedByFolder(const EInOutError& failure) {
    return failure.ErrorCode() == EACCES || failure.ErrorCode() == EPERM;
}

}  // namespace tarvilon
