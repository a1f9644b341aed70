#include "runtime/replacing_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "runtime/exceptions.h"
#include "runtime/posix/resolved_name.h"
#include "runtime/retry_on_interrupt.h"

namespace tarvilon {
namespace {

constexpr int kWriteFlags = O_WRONLY | O_CLOEXEC | O_NOCTTY;

}  // namespace

ReplacingFile::ReplacingFile(OsCalls& os, const std::string& name, const ReplaceOptions& options)
    : os_(os), options_(options), existing_(os, -1), output_{UniqueFd(os, -1), {}, {}} {
    try {
        Prepare(name);
    } catch (...) {
        output_.fd.Reset();
        RemoveTemporaryName(os_, output_, options_.guard);
        throw;
    }
}

void ReplacingFile::Prepare(const std::string& name) {
    const ResolvedName resolved = ResolveLinks(os_, name);
    target_ = resolved.path;
    folder_ = FolderOf(target_);
    struct stat existing {};
    if (resolved.exists) {
        existing_ = UniqueFd(os_, RetryOnInterrupt([&] { return os_.Open(target_.c_str(), kWriteFlags, 0); }));
        if (!existing_.IsOpen()) throw NameFailure(os_, errno, target_);
        if (RetryOnInterrupt([&] { return os_.Stat(existing_.Get(), &existing); }) != 0) throw EInOutError(errno);
        if (!S_ISREG(existing.st_mode)) {
            output_.fd = std::move(existing_);
            return;
        }
        if (RetryOnInterrupt([&] { return os_.Lock(existing_.Get(), F_WRLCK); }) != 0) throw EInOutError(errno);
    }
    replacing_ = true;
    output_ = CreateTemporaryFile(os_, folder_, 0666, options_.guard);
    if (resolved.exists) KeepOwnerAndPermissions(existing);
}

ReplacingFile::~ReplacingFile() {
    if (!committed_) {
        output_.fd.Reset();
        RemoveTemporaryName(os_, output_, options_.guard);
    }
}

// The replacement keeps the old file's owner where the user may give it
// (root, or a group the user belongs to), and its permissions.
void ReplacingFile::KeepOwnerAndPermissions(const struct stat& existing) {
    struct stat made {};
    if (RetryOnInterrupt([&] { return os_.Stat(output_.fd.Get(), &made); }) != 0) throw EInOutError(errno);
    if ((made.st_uid != existing.st_uid || made.st_gid != existing.st_gid) &&
        RetryOnInterrupt([&] { return os_.Fchown(output_.fd.Get(), existing.st_uid, existing.st_gid); }) != 0 &&
        errno != EPERM) {
        throw EInOutError(errno);
    }
    if (RetryOnInterrupt([&] { return os_.Fchmod(output_.fd.Get(), existing.st_mode & 07777); }) != 0)
        throw EInOutError(errno);
}

void ReplacingFile::Commit() {
    if (!replacing_) {
        // A device may report a failed write only at close.
        if (output_.fd.Close() != 0 && errno != EINTR) throw EInOutError(errno);
        committed_ = true;
        return;
    }
    // EINVAL: this file system has nothing to sync.
    if (options_.sync && RetryOnInterrupt([&] { return os_.Fsync(output_.fd.Get()); }) != 0 && errno != EINVAL)
        throw EInOutError(errno);
    {
        HeldBack held(options_.guard);
        if (output_.name.empty()) NameTemporaryFile(os_, output_, folder_, options_.guard);
        if (output_.fd.Close() != 0 && errno != EINTR) throw EInOutError(errno);
        if (RetryOnInterrupt([&] { return os_.Rename(output_.name.c_str(), target_.c_str()); }) != 0)
            throw NameFailure(os_, errno, target_);
        if (options_.guard) options_.guard->Forget();
        output_.name.clear();
        committed_ = true;
    }
    // From here on the output is final; what follows cannot take it back.
    if (options_.sync) SyncFolder();
    existing_.Reset();  // lets go of the old file and its lock
}

// Makes the rename itself durable. The new file is complete on disk already,
// so a folder that cannot be synced is no failure of the run.
void ReplacingFile::SyncFolder() {
    UniqueFd folder(os_, RetryOnInterrupt(
                             [&] { return os_.Open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0); }));
    if (folder.IsOpen()) RetryOnInterrupt([&] { return os_.Fsync(folder.Get()); });
}

}  // namespace tarvilon
