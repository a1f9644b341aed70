#include "cli/output/replacing_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "cli/cli_failure.h"
#include "runtime/retry_on_interrupt.h"

namespace tarvilon::cli {
namespace {

std::string FolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

// What a newly created file would get: 0666 less the umask.
mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

ReplacingOutput::ReplacingOutput(FileSystemCalls& os, std::string target, std::string name,
                                 const struct stat* existing, bool sync)
    : os_(os),
      target_(std::move(target)),
      name_(std::move(name)),
      folder_(FolderOf(target_)),
      fd_(os, -1),
      sync_(sync) {
    tempPath_ = folder_ + "/.tarvilon-cli-XXXXXX";
    if (tempPath_.size() >= TempFileSignalGuard::kLongestPath) throw FileCallFailure(name_, ENAMETOOLONG);
    {
        SignalsHeldBack held;
        const int fd = os_.MakeTemp(tempPath_.data());
        if (fd < 0) throw FileCallFailure(name_, errno);
        fd_ = UniqueFd(os_, fd);
        signalGuard_.Watch(tempPath_);
    }
    sink_.emplace(os_, fd_.Get(), name_);
    // The replacement keeps the old file's owner and permissions where it may;
    // failing that it is still the user's own file, so neither stops the run.
    if (existing) {
        if (existing->st_uid != ::geteuid() || existing->st_gid != ::getegid())
            os_.Fchown(fd_.Get(), existing->st_uid, existing->st_gid);
        os_.Fchmod(fd_.Get(), existing->st_mode & 0777);
    } else {
        os_.Fchmod(fd_.Get(), NewFileMode());
    }
}

ReplacingOutput::~ReplacingOutput() {
    if (committed_) return;
    fd_.Reset();
    SignalsHeldBack held;
    os_.Unlink(tempPath_.c_str());
    signalGuard_.Forget();
}

void ReplacingOutput::Commit() {
    // EINVAL: this file system has nothing to sync.
    if (sync_ && RetryOnInterrupt([&] { return os_.Fsync(fd_.Get()); }) != 0 && errno != EINVAL)
        throw FileCallFailure(name_, errno);
    if (fd_.Close() != 0 && errno != EINTR) throw FileCallFailure(name_, errno);
    {
        SignalsHeldBack held;
        if (os_.Rename(tempPath_.c_str(), target_.c_str()) != 0) throw FileCallFailure(name_, errno);
        committed_ = true;
        signalGuard_.Forget();
    }
    if (sync_) SyncFolder();
}

// Makes the rename itself durable. The new file is complete on disk already,
// so a folder that cannot be synced is no failure of the run.
void ReplacingOutput::SyncFolder() {
    UniqueFd folder(os_, RetryOnInterrupt(
                             [&] { return os_.Open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0); }));
    if (folder.IsOpen()) RetryOnInterrupt([&] { return os_.Fsync(folder.Get()); });
}

}  // namespace tarvilon::cli
