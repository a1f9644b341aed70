/*
 * Asks for the status of a descriptor or a name and opens inputs, each call going through
 * RetryOnInterrupt and each failure thrown with its errno. A name that does not exist is the
 * exception: StatusOfName answers it with an empty optional.
 */
#include "cli/file_status.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "cli/cli_failure.h"
#include "runtime/retry_on_interrupt.h"

namespace tarvilon::cli {
namespace {

FileStatus StatusFrom(const struct stat& info) {
    FileStatus status;
    status.kind = S_ISREG(info.st_mode)   ? FileStatus::Kind::kRegular
                  : S_ISDIR(info.st_mode) ? FileStatus::Kind::kFolder
                                          : FileStatus::Kind::kOther;
    status.size = static_cast<std::uint64_t>(info.st_size);
    // Device and inode number together identify a file, whatever name it was reached by.
    status.volume = static_cast<std::uint64_t>(info.st_dev);
    status.index = static_cast<std::uint64_t>(info.st_ino);
    return status;
}

}  // namespace

// Builds the failure and leaves the throw to the caller. The error code is a parameter, so further
// calls through os cannot change it.
CliFailure NameCallFailure(OsCalls& os, const std::string& name, const std::string& path, int errorCode) {
    return FileCallFailure(name, errorCode, ConditionOfNameFailure(os, errorCode, path));
}

FileStatus StatusOf(OsCalls& os, int fd, const std::string& name) {
    struct stat info {};
    if (RetryOnInterrupt([&] { return os.Stat(fd, &info); }) != 0) throw FileCallFailure(name, errno);
    return StatusFrom(info);
}

std::optional<FileStatus> StatusOfName(OsCalls& os, const std::string& path) {
    struct stat info {};
    if (RetryOnInterrupt([&] { return os.StatPath(path.c_str(), &info); }) != 0) {
        if (errno == ENOENT) return std::nullopt;
        throw NameCallFailure(os, path, path, errno);
    }
    return StatusFrom(info);
}

int OpenNamedInput(OsCalls& os, const std::string& path) {
    // The descriptor is the caller's to close. O_NOCTTY keeps a terminal opened by name from
    // becoming the controlling one.
    const int fd = RetryOnInterrupt([&] { return os.Open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY, 0); });
    if (fd < 0) throw NameCallFailure(os, path, path, errno);
    return fd;
}

}  // namespace tarvilon::cli
