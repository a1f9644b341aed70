// Windows: the old file opened for writing holds the share check until the
// new one replaces it with ReplaceFileW (a new name: MoveFileExW). A file
// with several names (hard links), or one in a folder the user may not add
// to, keeps its identity instead: the complete result is copied into it.
#include "runtime/replacing_file.h"

#include <stdio.h>
#include <windows.h>

#include <cstdint>
#include <span>
#include <vector>

#include "runtime/exceptions.h"
#include "runtime/retry_on_interrupt.h"
#include "runtime/system/descriptors.h"
#include "runtime/system/last_call.h"
#include "runtime/system/status.h"
#include "runtime/system/termination_held.h"
#include "runtime/write_until_done.h"

namespace tarvilon {
namespace {

constexpr std::size_t kCopyChunk = std::size_t{256} << 10;

// The attributes a user gives a file (attrib's A, S, H and I) that a
// replaced file keeps. Read-only is not among them: a read-only file is
// refused before it could be replaced (by the open for writing; under wine as
// root, which may open it, by ReplaceFileW).
constexpr std::uint32_t kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
// Those SetFileAttributesW sets: what the new file has of them stays beside
// what is given back.
constexpr std::uint32_t kSettableAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                              FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_TEMPORARY |
                                              FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The folder of a full name ("C:\a\b.txt": "C:\a"; "C:\b.txt": "C:\").
std::string FolderOfFullName(const std::string& full) {
    const std::size_t slash = full.find_last_of("\\/");
    if (slash == std::string::npos) return ".";
    return full.substr(0, slash + (slash > 0 && full[slash - 1] == ':' ? 1 : 0));
}

// Gives the file that has replaced another what that one had of
// kKeptAttributes and it lacks. ReplaceFileW carries them over on Windows;
// wine's drops hidden and system, and a replacement finished by a move has
// none of the old file's. The new bytes are in place by now: a failure
// leaves the file without them, as ReplaceFileW leaves out what it cannot
// carry over, and does not take the success back.
void KeepAttributes(OsCalls& os, const std::string& name, std::uint32_t old) {
    const std::uint32_t wanted = old & kKeptAttributes;
    std::uint32_t now = 0;
    if (wanted == 0 || os.Attributes(name.c_str(), &now) != 0 || (now & wanted) == wanted) return;
    os.SetAttributes(name.c_str(), (now & kSettableAttributes) | wanted);
}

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
    // The share check: while someone has the file open without letting
    // others write (an input still open), this fails with a sharing
    // violation before anything is written, and the file keeps every byte.
    // A folder or a read-only file is refused here too.
    existing_ = UniqueFd(os_, os_.OpenForWriting(name.c_str()));
    if (existing_.IsOpen()) {
        FileInformation information;
        if (os_.Describe(existing_.Get(), &information) != 0) throw LastCallFailure();
        if (information.kind != FileKind::kDisk) {  // a device or pipe: written as the bytes come
            output_.fd = std::move(existing_);
            way_ = Way::kDirect;
            return;
        }
        // Every other name of the file must see the new bytes.
        if (information.links > 1) way_ = Way::kCopyIn;
        // The file a link leads to is replaced in its own folder; the link
        // stays. Wine cannot name an open file whose name is longer than
        // MAX_PATH (ERROR_MORE_DATA); it follows no links to name one either,
        // so there the full name is the file's own.
        if (os_.FinalName(existing_.Get(), &target_) != 0 &&
            (::GetLastError() != ERROR_MORE_DATA || os_.FullName(name.c_str(), &target_) != 0)) {
            throw LastCallFailure();
        }
    } else if (::GetLastError() == ERROR_FILE_NOT_FOUND) {
        if (os_.FullName(name.c_str(), &target_) != 0) throw LastCallFailure();
    } else {
        throw LastCallFailure();
    }
    folder_ = FolderOfFullName(target_);
    try {
        output_ = CreateTemporaryFile(os_, folder_, options_.guard);
    } catch (const EInOutError& error) {
        // A file the user may write, in a folder the user may not add to:
        // written in place, as `>` writes it.
        if (!existing_.IsOpen() || error.CodeKind() != ErrorCodeKind::kWindows ||
            error.ErrorCode() != ERROR_ACCESS_DENIED)
            throw;
        way_ = Way::kCopyIn;
        output_ = CreateTemporaryFile(os_, options_.asideFolder, options_.guard);
    }
}

ReplacingFile::~ReplacingFile() {
    if (!committed_) {
        output_.fd.Reset();  // a temporary file still marked goes with its handle
        RemoveTemporaryName(os_, output_, options_.guard);
    }
}

void ReplacingFile::Commit() {
    switch (way_) {
        case Way::kDirect:
            if (output_.fd.Close() != 0) throw LastCallFailure();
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
    if (options_.sync) SyncFile(os_, output_.fd.Get());
    const bool existed = existing_.IsOpen();
    // Read while nothing is changed yet, so that a failure keeps the old file.
    std::uint32_t oldAttributes = 0;
    if (existed && os_.Attributes(target_.c_str(), &oldAttributes) != 0) throw LastCallFailure();
    HeldBack held(options_.guard);
    NameTemporaryFile(os_, output_, folder_, options_.guard);
    if (output_.fd.Close() != 0) throw LastCallFailure();
    // The old file must be let go of first: this handle does not share
    // deletion. ReplaceFileW takes no write-through flag; the new bytes are
    // on the disk already, and the file system journals the rename.
    if (existing_.Close() != 0) throw LastCallFailure();
    if (existed && os_.Replace(target_.c_str(), output_.name.c_str()) != 0) {
        // The old file is gone and the new one still has its temporary name:
        // finish the move, or the name would be left empty.
        if (::GetLastError() != ERROR_UNABLE_TO_MOVE_REPLACEMENT) throw LastCallFailure();
        if (os_.Move(output_.name.c_str(), target_.c_str()) != 0) throw LastCallFailure();
    } else if (!existed && os_.Move(output_.name.c_str(), target_.c_str()) != 0) {
        throw LastCallFailure();
    }
    if (options_.guard) options_.guard->Forget();
    output_.name.clear();
    output_.nameStays = false;
    if (existed) KeepAttributes(os_, target_, oldAttributes);
}

// Not atomic: a failure or a crash during the copy leaves the old file
// partly rewritten. Ctrl+C, Ctrl+Break and the console's closing wait until
// the old file is closed (termination_held.h). The temporary file stays
// marked to go at its close.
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

}  // namespace tarvilon
