#pragma once
// What the program needs to know of an open file or of a name, the same on
// every system (runtime/system/status.h asks the system for it), and when
// two are one file.

#include <cstdint>

namespace tarvilon {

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

}  // namespace tarvilon
