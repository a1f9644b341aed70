#pragma once
// An output file by name, replaced only when the new bytes are complete.
//
// - A regular file, or a name where none exists yet: the new bytes go to a
//   temporary file in the same folder (unnamed where the file system allows,
//   see temporary_file.h), which gets the old file's owner, permissions and
//   extended attributes (ACLs among them). Commit syncs it to the disk, gives
//   it a name and renames it over the old one in one step. Until then, and
//   after any failure, the old file keeps every byte and no temporary file
//   remains.
// - Where a rename would change what others see of the file, the old file
//   keeps its identity instead, as with the shell's `>`: the complete result
//   is made aside first and then copied into the old file. That is so for a
//   file with several hard links (every name sees the new bytes), a file
//   whose owner the user cannot give a new file (another user's writable
//   file), and a writable file in a folder the user may not write (the result
//   waits in the aside folder). Room for the result is reserved before the
//   old file is touched, so a full disk fails first; but the copy is not
//   atomic: a failure or a crash during it leaves the old file partly
//   rewritten.
// - A symbolic link is followed to its end: the file it leads to is replaced
//   (or, for a link that leads nowhere, created) in that file's own folder,
//   and the link stays.
// - The old file is opened for writing first, as the shell's `>` opens it: a
//   file the user may not write is refused (root may), and a folder is
//   refused. That descriptor holds a write lock on the old file from then
//   until the rename, so creating the output over a file someone holds open
//   through a text stream (the still-open input, another running copy's input)
//   fails before anything is written, and someone opening the pending output
//   as an input meets the same sharing failure.
// - A device or a pipe (/dev/null, /dev/full, a FIFO), and a name of one of
//   the process's own descriptors (/dev/stdout:
//   runtime/system/descriptor_name.h), are written directly: nothing can be
//   renamed over it. Their failures, the one at close among them, are
//   reported at Commit.
//
// The system's part of this (the old file opened, what it keeps of it, the
// new one put in its place) is runtime/system/old_output.h.
//
// On Windows (runtime/win32/old_output.cpp) the same holds with the
// system's own means: the old file opened for writing, sharing reading only,
// is the share check (a still-open input makes it fail with the sharing
// violation, 32); the temporary file is marked to go when it is closed until
// it is complete; ReplaceFileW puts it in place, keeping the old file's
// attributes and ACL (those a user sets are given back after it where it
// drops them, as wine's does hidden and system; a failure to give them back
// does not take the success back), or MoveFileExW with write-through for a
// new name; a read-only file is refused; links are followed by the name the
// system gives the open file. A file with several hard links, or in a folder
// the user may not add to, is copied into as above; there is no owner to
// keep. Ctrl+C, Ctrl+Break and the console's closing wait until that copy is
// done (runtime/system/termination_held.h).
//
// Failures raise EInOutError.

#include <string>

#include "runtime/system/os_calls.h"
#include "runtime/system/old_output.h"
#include "runtime/system/temporary_folder.h"
#include "runtime/temporary_file.h"
#include "runtime/temporary_name_guard.h"

namespace tarvilon {

struct ReplaceOptions {
    // Sync the new bytes to the disk before the rename, and the folder after
    // it. Without it the replacement is as safe against failures and ended
    // processes, but a system crash soon after may leave the new file
    // incomplete.
    bool sync = true;
    TemporaryNameGuard* guard = nullptr;  // none: nothing guards a named temporary file
    // Where a result to be copied into a file waits when the file's own
    // folder cannot take it.
    std::string asideFolder = SystemTemporaryFolder();
};

class ReplacingFile {
public:
    ReplacingFile(OsCalls& os, const std::string& name, const ReplaceOptions& options = {});
    // Uncommitted: removes the temporary file; the old file is as it was.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Where the new bytes are written.
    int Descriptor() const { return output_.fd.Get(); }
    // A device or pipe, written as the bytes come.
    bool WritesDirectly() const { return way_ == Way::kDirect; }
    // The result is copied into the old file at Commit (not atomic).
    bool CopiesIntoTheFile() const { return way_ == Way::kCopyIn; }

    // Makes the written bytes the file's: synced, closed and renamed into
    // place, or copied into the old file (a device: closed). Once it has
    // returned the output is final.
    void Commit();

private:
    enum class Way { kDirect, kRename, kCopyIn };

    void Prepare(const std::string& name);
    void MakeAside();
    void CommitByRename();
    void CommitByCopy();

    OsCalls& os_;
    ReplaceOptions options_;
    OldOutput existing_;    // the old file, held against the program's streams
    TemporaryFile output_;  // the new bytes; the device written
    Way way_ = Way::kRename;
    bool committed_ = false;
};

}  // namespace tarvilon
