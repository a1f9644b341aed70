// POSIX: the old output is opened for writing and write-locked until the new
// file is renamed over it. The new file takes the old one's owner, its
// permissions and its extended attributes (ACLs among them), or for a new
// name the permissions the shell's `>` would give it.
#include "runtime/system/old_output.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <utility>

#include "runtime/system/exceptions.h"
#include "runtime/posix/attribute_copy.h"
#include "runtime/posix/name_failure.h"
#include "runtime/posix/new_file_mode.h"
#include "runtime/posix/os_calls.h"
#include "runtime/posix/resolved_name.h"
#include "runtime/posix/temporary_file_mode.h"
#include "runtime/system/retry_on_interrupt.h"
#include "runtime/system/descriptor_name.h"
#include "runtime/system/folder_of.h"
#include "runtime/system/descriptors.h"

namespace tarvilon {
namespace {

constexpr int kWriteFlags = O_WRONLY | O_CLOEXEC | O_NOCTTY;

// Makes the rename itself durable. The new file is complete on disk already,
// so a folder that cannot be synced is no failure of the run.
void SyncFolder(OsCalls& os, const std::string& folder) noexcept {
    UniqueFd opened(os,
                    RetryOnInterrupt([&] { return os.Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0); }));
    if (opened.IsOpen()) RetryOnInterrupt([&] { return os.Fsync(opened.Get()); });
}

// The shell's `>` cuts the old file (O_TRUNC), and the kernel then takes
// away its setuid bit, and its setgid bit where the group may run it or the
// user is not in the group, unless the user may keep them (CAP_FSETID, which
// root has). The same cut of the new file, to its own length, leaves it the
// bits `>` would have left, by the kernel's own rule.
void CutAsTheShellDoes(OsCalls& os, int fd) {
    struct stat made {};
    if (RetryOnInterrupt([&] { return os.Stat(fd, &made); }) != 0 ||
        RetryOnInterrupt([&] { return os.Truncate(fd, made.st_size); }) != 0)
        throw EInOutError(errno);
}

}  // namespace

struct OldOutput::Kept {
    uid_t owner = 0;  // the old file's, as it was opened
    gid_t group = 0;
    mode_t mode = 0;
    std::optional<mode_t> finalMode;  // given once the new bytes are complete
    bool attributes = false;          // the old file's, given with the mode
};

OldOutput::OldOutput(OsCalls& os) : os_(os), file_(os, -1), kept_(std::make_unique<Kept>()) {}

OldOutput::~OldOutput() = default;

void OldOutput::Open(const std::string& name) {
    // One of the process's own descriptors: written through, as a device.
    if (const std::optional<int> fd = DescriptorNamed(os_, name)) {
        file_ = UniqueFd(os_, RetryOnInterrupt([&] { return os_.Duplicate(*fd); }));
        if (!file_.IsOpen()) throw EInOutError(errno);
        direct_ = true;
        return;
    }
    OpenedName opened = OpenWhereLinksLead(os_, name, kWriteFlags);
    target_ = std::move(opened.path);
    folder_ = FolderOf(target_);
    if (!opened.file.IsOpen()) return;
    file_ = std::move(opened.file);
    const struct stat& existing = opened.status;
    if (!S_ISREG(existing.st_mode)) {
        direct_ = true;
        return;
    }
    // ENOLCK, EOPNOTSUPP, EINVAL: a file system that keeps no locks (some
    // network ones) shares nothing to refuse; any other failure is one.
    if (RetryOnInterrupt([&] { return os_.Lock(file_.Get(), F_WRLCK); }) != 0 && errno != ENOLCK &&
        errno != EOPNOTSUPP && errno != EINVAL)
        throw EInOutError(errno);
    links_ = existing.st_nlink;
    kept_->owner = existing.st_uid;
    kept_->group = existing.st_gid;
    kept_->mode = existing.st_mode;
}

// The replacement keeps the old file's owner, its permissions and its
// extended attributes. An owner the user cannot give (another user's file)
// would change hands by the rename: then the result is copied in instead.
// The permissions and attributes come last (ReadyToReplace): until the
// result is complete nobody but its owner may open it.
//
// A new file gets what the shell's `>` would have given it. A file system
// that sets modes itself (vfat, some FUSE ones) did not make the file 0600,
// and may refuse any other mode: it keeps the one it gave.
bool OldOutput::Adopt(int fd) {
    struct stat made {};
    if (RetryOnInterrupt([&] { return os_.Stat(fd, &made); }) != 0) throw EInOutError(errno);
    if (!file_.IsOpen()) {
        if ((made.st_mode & 07777) == kTemporaryFileMode) kept_->finalMode = NewFileMode(os_, folder_);
        return true;
    }
    if ((made.st_uid != kept_->owner || made.st_gid != kept_->group) &&
        RetryOnInterrupt([&] { return os_.Fchown(fd, kept_->owner, kept_->group); }) != 0) {
        if (errno != EPERM) throw EInOutError(errno);
        return false;
    }
    kept_->finalMode = kept_->mode & 07777;
    kept_->attributes = true;
    return true;
}

// The access ACL before the mode: a mode given first would open a named
// temporary to the owning group as far as the ACL's mask, where the ACL may
// give that group less (the mask is the named users' and groups' most). The
// ACL given to the private temporary makes its mode the old file's at once;
// the mode then only confirms it (or sets it where there was no ACL).
void OldOutput::ReadyToReplace(int fd, bool sync) {
    if (kept_->attributes) CopyAttributes(os_, file_.Get(), fd);
    if (kept_->finalMode && RetryOnInterrupt([&] { return os_.Fchmod(fd, *kept_->finalMode); }) != 0)
        throw EInOutError(errno);
    if (kept_->finalMode && (*kept_->finalMode & (S_ISUID | S_ISGID))) CutAsTheShellDoes(os_, fd);
    if (sync) SyncFile(os_, fd);
}

void OldOutput::ReplaceBy(const std::string& newName) {
    if (RetryOnInterrupt([&] { return os_.Rename(newName.c_str(), target_.c_str()); }) != 0)
        throw NameFailure(os_, errno, target_);
}

void OldOutput::Settle(bool sync) noexcept {
    if (sync) SyncFolder(os_, folder_);
    file_.Reset();  // lets go of the old file and its lock
}

}  // namespace tarvilon
