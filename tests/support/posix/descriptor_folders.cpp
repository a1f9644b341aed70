/*
 * Builds a climbing path from a folder's resolved depth, and ties a second proc mount to an object
 * that records either success or the reason it failed.
 */
#include "tests/support/posix/descriptor_folders.h"

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace tarvilon::test {

std::string CurrentFolder() { return std::filesystem::current_path().string(); }

std::string UpToTheRoot(const std::string& folder) {
    std::string up = "../";
    // canonical resolves symbolic links first, because ".." climbs from the real folder. For
    // /tmp/a the parts are "tmp" and "a", so the result is "../../../".
    for (const auto& part : std::filesystem::canonical(folder).relative_path()) {
        if (!part.empty()) up += "../";
    }
    return up;
}

SecondProcMount::SecondProcMount(std::string at) : at_(std::move(at)) {
    if (geteuid() != 0) {
        why_ = "mounting /proc a second time takes root";
        return;
    }
    if (mount("proc", at_.c_str(), "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0) {
        why_ = std::string("this system lets no second /proc be mounted: ") + std::strerror(errno);
        return;
    }
    mounted_ = true;
}

SecondProcMount::~SecondProcMount() {
    if (mounted_) umount2(at_.c_str(), MNT_DETACH);
}

}  // namespace tarvilon::test
