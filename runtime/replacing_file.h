#pragma once
// An output file by name, replaced only when the new bytes are complete:
// until Commit, and after any failure, the old file keeps every byte and no
// temporary file remains.
//
// - A regular file, or a name where none exists yet: the new bytes go to a
//   temporary file in the same folder (temporary_file.h), which takes the old
//   file's owner, permissions and extended attributes; Commit syncs it, names
//   it and renames it over the old one in one step.
// - A file whose identity others see (several hard links, another user's
//   writable file, a writable file in a folder the user may not write) keeps
//   it, as with the shell's `>`: the complete result is made aside and copied
//   into it. Room is reserved first, so a full disk fails before the old file
//   is touched; the copy itself is not atomic.
// - A symbolic link is followed to its end (a link that leads nowhere makes
//   the file it names) and stays a link. A device, a pipe or a name of one of
//   the process's own descriptors (runtime/system/descriptor_name.h) is
//   written directly; its failures, at close too, are reported at Commit.
// - The old file is opened for writing first, as `>` opens it (a file the
//   user may not write, and a folder, are refused), and is write-locked until
//   the rename, so a still-open input or another run's input fails to be
//   replaced before anything is written.
//
// The system's part is runtime/system/old_output.h. Why each rule is there,
// and how Windows keeps them with its own means, is told in docs/design.md
// ("Replacing an output") and docs/windows.md.
//
// Failures raise EInOutError.

#include <string>

#include "runtime/system/os_calls.h"
#include "runtime/system/old_output.h"
#include "runtime/system/temporary_folder.h"
#include "runtime/temporary_file.h"
#include "runtime/system/temporary_name_guard.h"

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
