/*
 * Asks the system about an open descriptor or a path and turns either answer into a FileStatus
 * through one conversion. A failed call raises, but for a path that does not exist, which is an
 * answer in itself.
 */
#include "runtime/system/status.h"

#include <sys/stat.h>

#include <cerrno>

#include "runtime/system/exceptions.h"
#include "runtime/posix/name_failure.h"
#include "runtime/posix/os_calls.h"
#include "runtime/system/retry_on_interrupt.h"
#include "runtime/system/last_call.h"

namespace tarvilon {
namespace {

FileStatus StatusFrom(const struct stat& info) {
    FileStatus status;
    // A pipe, a socket or a device is neither of the first two and ends as kOther.
    status.kind = S_ISREG(info.st_mode)   ? FileStatus::Kind::kRegular
                  : S_ISDIR(info.st_mode) ? FileStatus::Kind::kFolder
                                          : FileStatus::Kind::kOther;
    status.size = static_cast<std::uint64_t>(info.st_size);
    status.volume = static_cast<std::uint64_t>(info.st_dev);
    status.index = static_cast<std::uint64_t>(info.st_ino);
    return status;
}

}  // namespace

FileStatus StatusOf(OsCalls& os, int fd) {
    struct stat info {};
    if (RetryOnInterrupt([&] { return os.Stat(fd, &info); }) != 0) throw LastCallFailure();
    return StatusFrom(info);
}

std::optional<FileStatus> StatusOfName(OsCalls& os, const std::string& path) {
    struct stat info {};
    if (RetryOnInterrupt([&] { return os.StatPath(path.c_str(), &info); }) != 0) {
        // ENOENT alone means "no such file"; EACCES, say, leaves the question open, so it raises.
        if (errno == ENOENT) return std::nullopt;
        throw NameFailure(os, errno, path);
    }
    return StatusFrom(info);
}

}  // namespace tarvilon
