#include "runtime/replacing_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <span>
#include <vector>

#include "runtime/exceptions.h"
#include "runtime/posix/attribute_copy.h"
#include "runtime/posix/new_file_mode.h"
#include "runtime/posix/resolved_name.h"
#include "runtime/posix/temporary_file_mode.h"
#include "runtime/retry_on_interrupt.h"
#include "runtime/system/descriptor_name.h"
#include "runtime/system/descriptors.h"
#include "runtime/system/last_call.h"
#include "runtime/system/status.h"
#include "runtime/system/temporary_files.h"
#include "runtime/system/termination_held.h"
#include "runtime/write_until_done.h"

namespace tarvilon {
namespace {

constexpr int kWriteFlags = O_WRONLY | O_CLOEXEC | O_NOCTTY;
constexpr std::size_t kCopyChunk = std::size_t{256} << 10;

// The user may not add a file to this folder.
bool FolderRefused(int errorCode) { return errorCode == EACCES || errorCode == EPERM; }

}  // namespace

ReplacingFile::ReplacingFile(OsCalls& os, const std::string& name, const ReplaceOptions& options)
    : os_(os), options_(options), existing_(os, -1), output_{UniqueFd(os, -1), {}, false} {
    try {
        Prepare(name);
    } catch (...) {
        output_.fd.Reset();
        RemoveTemporaryName(os_, output_, options_.guard);
        throw;
    }
}

void ReplacingFile::Prepare(const std::string& name) {
    // One of the process's own descriptors: written through, as a device.
    if (const std::optional<int> fd = DescriptorNamed(os_, name)) {
        output_.fd = UniqueFd(os_, RetryOnInterrupt([&] { return os_.Duplicate(*fd); }));
        if (!output_.fd.IsOpen()) throw EInOutError(errno);
        way_ = Way::kDirect;
        return;
    }
    const ResolvedName resolved = ResolveLinks(os_, name);
    target_ = resolved.path;
    folder_ = FolderOf(target_);
    struct stat existing {};
    if (resolved.exists) {
        existing_ = UniqueFd(os_, RetryOnInterrupt([&] { return os_.Open(target_.c_str(), kWriteFlags, 0); }));
        if (!existing_.IsOpen()) throw NameFailure(os_, errno, target_);
        if (RetryOnInterrupt([&] { return os_.Stat(existing_.Get(), &existing); }) != 0) throw EInOutError(errno);
        if (!S_ISREG(existing.st_mode)) {
            way_ = Way::kDirect;
            output_.fd = std::move(existing_);
            return;
        }
        // ENOLCK, EOPNOTSUPP, EINVAL: a file system that keeps no locks (some
        // network ones) shares nothing to refuse; any other failure is one.
        if (RetryOnInterrupt([&] { return os_.Lock(existing_.Get(), F_WRLCK); }) != 0 && errno != ENOLCK &&
            errno != EOPNOTSUPP && errno != EINVAL)
            throw EInOutError(errno);
        // Every other name of the file must see the new bytes.
        if (existing.st_nlink > 1) way_ = Way::kCopyIn;
    }
    try {
        output_ = CreateTemporaryFile(os_, folder_, options_.guard);
    } catch (const EInOutError& error) {
        // A file the user may write, in a folder the user may not: written
        // in place, as `>` writes it.
        if (!resolved.exists || !FolderRefused(error.ErrorCode())) throw;
        way_ = Way::kCopyIn;
        output_.fd = CreateUnnamedFile(os_, options_.asideFolder, options_.guard);
    }
    if (way_ == Way::kRename) {
        if (resolved.exists)
            KeepOwner(existing);
        else
            ChooseNewFileMode();
    }
    if (way_ == Way::kCopyIn) MakeAside();
}

// A result to be copied needs no name: where it has one, it goes at once.
void ReplacingFile::MakeAside() {
    if (!output_.nameStays) return;
    HeldBack held(options_.guard);
    if (RetryOnInterrupt([&] { return RemoveName(os_, output_.name); }) != 0) throw LastCallFailure();
    if (options_.guard) options_.guard->Forget();
    output_.name.clear();
    output_.nameStays = false;
}

ReplacingFile::~ReplacingFile() {
    if (!committed_) {
        output_.fd.Reset();
        RemoveTemporaryName(os_, output_, options_.guard);
    }
}

// The replacement keeps the old file's owner, its permissions and its
// extended attributes. An owner the user cannot give (another user's file)
// would change hands by the rename: then the result is copied in instead.
// The permissions and attributes come last (GivePermissions): until the
// result is complete nobody but its owner may open it.
void ReplacingFile::KeepOwner(const struct stat& existing) {
    const int fd = output_.fd.Get();
    struct stat made {};
    if (RetryOnInterrupt([&] { return os_.Stat(fd, &made); }) != 0) throw EInOutError(errno);
    if ((made.st_uid != existing.st_uid || made.st_gid != existing.st_gid) &&
        RetryOnInterrupt([&] { return os_.Fchown(fd, existing.st_uid, existing.st_gid); }) != 0) {
        if (errno != EPERM) throw EInOutError(errno);
        way_ = Way::kCopyIn;
        return;
    }
    finalMode_ = existing.st_mode & 07777;
    keepAttributes_ = true;
}

// A new file gets what the shell's `>` would have given it. A file system
// that sets modes itself (vfat, some FUSE ones) did not make the file 0600,
// and may refuse any other mode: it keeps the one it gave.
void ReplacingFile::ChooseNewFileMode() {
    struct stat made {};
    if (RetryOnInterrupt([&] { return os_.Stat(output_.fd.Get(), &made); }) != 0) throw EInOutError(errno);
    if ((made.st_mode & 07777) == kTemporaryFileMode) finalMode_ = NewFileMode(os_, folder_);
}

void ReplacingFile::GivePermissions() {
    const int fd = output_.fd.Get();
    if (finalMode_ && RetryOnInterrupt([&] { return os_.Fchmod(fd, *finalMode_); }) != 0) throw EInOutError(errno);
    if (keepAttributes_) CopyAttributes(os_, existing_.Get(), fd);
}

void ReplacingFile::Commit() {
    switch (way_) {
        case Way::kDirect:
            // A device may report a failed write only at close.
            if (output_.fd.Close() != 0 && errno != EINTR) throw EInOutError(errno);
            break;
        case Way::kRename:
            CommitByRename();
            break;
        case Way::kCopyIn:
            CommitByCopy();
            break;
    }
    committed_ = true;
}

void ReplacingFile::CommitByRename() {
    GivePermissions();
    if (options_.sync) SyncFile(os_, output_.fd.Get());
    {
        HeldBack held(options_.guard);
        if (!output_.nameStays) NameTemporaryFile(os_, output_, folder_, options_.guard);
        if (output_.fd.Close() != 0 && errno != EINTR) throw EInOutError(errno);
        if (RetryOnInterrupt([&] { return os_.Rename(output_.name.c_str(), target_.c_str()); }) != 0)
            throw NameFailure(os_, errno, target_);
        if (options_.guard) options_.guard->Forget();
        output_.name.clear();
        output_.nameStays = false;
        committed_ = true;
    }
    // From here on the output is final; what follows cannot take it back.
    if (options_.sync) SyncFolder();
    existing_.Reset();  // lets go of the old file and its lock
}

void ReplacingFile::CommitByCopy() {
    const int from = output_.fd.Get(), to = existing_.Get();
    const auto size = static_cast<std::int64_t>(StatusOf(os_, from).size);
    // Room first, so that a full disk fails before the old file is touched.
    if (size > 0) ReserveRoom(os_, to, size);
    if (RetryOnInterrupt([&] { return Seek(os_, from, 0, SEEK_SET); }) != 0 ||
        RetryOnInterrupt([&] { return Seek(os_, to, 0, SEEK_SET); }) != 0)
        throw LastCallFailure();
    std::vector<unsigned char> chunk(kCopyChunk);
    // From the first byte written into the old file until it is closed, a
    // signal would leave it half new, half old.
    const TerminationHeld held;
    for (;;) {
        const std::ptrdiff_t got = RetryOnInterrupt([&] { return ReadSome(os_, from, chunk.data(), chunk.size()); });
        if (got < 0) throw LastCallFailure();
        if (got == 0) break;
        WriteAll(os_, to, std::span(chunk).first(static_cast<std::size_t>(got)));
    }
    SetLength(os_, to, size);
    if (options_.sync) SyncFile(os_, to);
    if (output_.fd.Close() != 0 && !LastCallInterrupted()) throw LastCallFailure();
    if (existing_.Close() != 0 && !LastCallInterrupted()) throw LastCallFailure();
}

// Makes the rename itself durable. The new file is complete on disk already,
// so a folder that cannot be synced is no failure of the run.
void ReplacingFile::SyncFolder() {
    UniqueFd folder(os_, RetryOnInterrupt(
                             [&] { return os_.Open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0); }));
    if (folder.IsOpen()) RetryOnInterrupt([&] { return os_.Fsync(folder.Get()); });
}

}  // namespace tarvilon
