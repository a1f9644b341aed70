// Windows: the old file opened for writing holds the share check until the
// new one replaces it with ReplaceFileW (a new name: MoveFileExW). There is
// no owner to keep; the attributes a user sets are given back after it where
// it drops them, as wine's does hidden and system.
#include "runtime/system/old_output.h"

#include <windows.h>

#include <cstdint>

#include "runtime/system/descriptors.h"
#include "runtime/system/folder_of.h"
#include "runtime/system/last_call.h"
#include "runtime/win32/os_calls.h"

namespace tarvilon {
namespace {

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

struct OldOutput::Kept {
    std::uint32_t attributes = 0;  // the old file's, read before it is replaced
};

OldOutput::OldOutput(OsCalls& os) : os_(os), file_(os, -1), kept_(std::make_unique<Kept>()) {}

OldOutput::~OldOutput() = default;

void OldOutput::Open(const std::string& name) {
    // The share check: while someone has the file open without letting
    // others write (an input still open), this fails with a sharing
    // violation before anything is written, and the file keeps every byte.
    // A folder or a read-only file is refused here too.
    file_ = UniqueFd(os_, os_.OpenForWriting(name.c_str()));
    if (file_.IsOpen()) {
        FileInformation information;
        if (os_.Describe(file_.Get(), &information) != 0) throw LastCallFailure();
        if (information.kind != FileKind::kDisk) {  // a device or pipe: written as the bytes come
            direct_ = true;
            return;
        }
        links_ = information.links;
        // The file a link leads to is replaced in its own folder; the link
        // stays. Wine cannot name an open file whose name is longer than
        // MAX_PATH (ERROR_MORE_DATA); it follows no links to name one either,
        // so there the full name is the file's own.
        if (os_.FinalName(file_.Get(), &target_) != 0 &&
            (::GetLastError() != ERROR_MORE_DATA || os_.FullName(name.c_str(), &target_) != 0)) {
            throw LastCallFailure();
        }
    } else if (::GetLastError() == ERROR_FILE_NOT_FOUND) {
        if (os_.FullName(name.c_str(), &target_) != 0) throw LastCallFailure();
    } else {
        throw LastCallFailure();
    }
    folder_ = FolderOf(target_);
}

bool OldOutput::Adopt(int) { return true; }

void OldOutput::ReadyToReplace(int fd, bool sync) {
    if (sync) SyncFile(os_, fd);
    // Read while nothing is changed yet, so that a failure keeps the old file.
    if (file_.IsOpen() && os_.Attributes(target_.c_str(), &kept_->attributes) != 0) throw LastCallFailure();
}

void OldOutput::ReplaceBy(const std::string& newName) {
    const bool existed = file_.IsOpen();
    // The old file must be let go of first: this handle does not share
    // deletion. ReplaceFileW takes no write-through flag; the new bytes are
    // on the disk already, and the file system journals the rename.
    if (file_.Close() != 0) throw LastCallFailure();
    if (existed && os_.Replace(target_.c_str(), newName.c_str()) != 0) {
        // The old file is gone and the new one still has its temporary name:
        // finish the move, or the name would be left empty.
        if (::GetLastError() != ERROR_UNABLE_TO_MOVE_REPLACEMENT) throw LastCallFailure();
        if (os_.Move(newName.c_str(), target_.c_str()) != 0) throw LastCallFailure();
    } else if (!existed && os_.Move(newName.c_str(), target_.c_str()) != 0) {
        throw LastCallFailure();
    }
    if (existed) KeepAttributes(os_, target_, kept_->attributes);
}

// MoveFileExW wrote the move through, and ReplaceFileW's rename is the file
// system's to journal: nothing is left to do.
void OldOutput::Settle(bool) noexcept {}

}  // namespace tarvilon
