#pragma once
// What the command line needs to know of an open file or of a name, the
// same on every system: cli/posix/file_status.cpp, cli/win32/file_status.cpp.

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/os_calls.h"

namespace tarvilon::cli {

struct FileStatus {
    enum class Kind { kRegular, kFolder, kOther };  // other: a device, a pipe, a terminal
    Kind kind = Kind::kOther;
    std::uint64_t size = 0;
    // Which file it is, whatever name, link or redirection led to it: POSIX
    // the device and inode, Windows the volume's serial number and the
    // file's index on it.
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    std::uint64_t indexHigh = 0;  // Windows: of a 128-bit identity
    // Wine names no volume for a standard stream redirected to a file.
    bool volumeKnown = true;
};

// Whether two statuses are of one regular file. Devices and pipes are never
// "the same file": reading /dev/zero while writing /dev/null loses nothing.
// A volume that cannot be told matches any: a refusal too many loses nothing,
// one too few feeds the output back into the input.
inline bool IsSameFile(const FileStatus& a, const FileStatus& b) {
    const bool sameVolume = a.volume == b.volume || !a.volumeKnown || !b.volumeKnown;
    return a.kind == FileStatus::Kind::kRegular && b.kind == FileStatus::Kind::kRegular && sameVolume &&
           a.index == b.index && a.indexHigh == b.indexHigh;
}

// The status of an open descriptor; raises CliFailure naming `name`.
FileStatus StatusOf(OsCalls& os, int fd, const std::string& name);

// The status of the file the name leads to, links followed; no value when
// nothing has that name. Raises CliFailure naming `path` otherwise.
std::optional<FileStatus> StatusOfName(OsCalls& os, const std::string& path);

// Opens an existing file named by the user to read it (Windows: others may
// read it meanwhile, nobody may write it); raises CliFailure naming `path`.
int OpenNamedInput(OsCalls& os, const std::string& path);

}  // namespace tarvilon::cli
