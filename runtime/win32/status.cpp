/*
 * Describes a file, by open descriptor or by name, through OsCalls, and converts both answers in
 * one place, so that the same fields are filled the same way. A failed call throws the system's
 * last error, except that a name which is not found gives no value.
 */
#include "runtime/system/status.h"

#include <windows.h>

#include "runtime/system/last_call.h"
#include "runtime/win32/os_calls.h"

namespace tarvilon {
namespace {

FileStatus StatusFrom(const FileInformation& information) {
    FileStatus status;
    // The folder flag counts only for something on disk; whatever else the handle leads to is
    // kOther.
    status.kind = information.kind != FileKind::kDisk ? FileStatus::Kind::kOther
                  : information.folder                ? FileStatus::Kind::kFolder
                                                      : FileStatus::Kind::kRegular;
    status.size = static_cast<std::uint64_t>(information.size);
    status.volume = information.volumeSerial;
    // Wine gives a standard stream redirected to a Linux file no volume.
    status.volumeKnown = information.volumeSerial != 0;
    status.index = information.fileIndex;
    status.indexHigh = information.fileIndexHigh;
    return status;
}

}  // namespace

FileStatus StatusOf(OsCalls& os, int fd) {
    FileInformation information;
    if (os.Describe(fd, &information) != 0) throw LastCallFailure();
    return StatusFrom(information);
}

std::optional<FileStatus> StatusOfName(OsCalls& os, const std::string& path) {
    FileInformation information;
    if (os.DescribeName(path.c_str(), &information) != 0) {
        // A missing folder on the way is the replacement's to report.
        const DWORD error = ::GetLastError();
        // Both codes mean absence: the first that the last part of the path is missing, the second
        // a folder before it.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return std::nullopt;
        throw LastCallFailure();
    }
    return StatusFrom(information);
}

}  // namespace tarvilon
