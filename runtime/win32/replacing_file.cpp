// Windows: the old file opened for writing holds the share check until the
// new one replaces it with ReplaceFileW (a new name: MoveFileExW).
#include "runtime/replacing_file.h"

#include <windows.h>

#include "runtime/exceptions.h"

namespace tarvilon {
namespace {

// The folder of a full name ("C:\a\b.txt": "C:\a"; "C:\b.txt": "C:\").
std::string FolderOfFullName(const std::string& full) {
    const std::size_t slash = full.find_last_of("\\/");
    if (slash == std::string::npos) return ".";
    return full.substr(0, slash + (slash > 0 && full[slash - 1] == ':' ? 1 : 0));
}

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
    output_ = CreateTemporaryFile(os_, folder_, 0666, options_.guard);
}

ReplacingFile::~ReplacingFile() {
    if (!committed_) {
        output_.fd.Reset();  // a temporary file still marked goes with its handle
        RemoveTemporaryName(os_, output_, options_.guard);
    }
}

void ReplacingFile::Commit() {
    if (way_ == Way::kDirect) {
        if (output_.fd.Close() != 0) throw LastCallFailure();
        committed_ = true;
        return;
    }
    if (options_.sync && os_.Flush(output_.fd.Get()) != 0) throw LastCallFailure();
    const bool existed = existing_.IsOpen();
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
    committed_ = true;
}

}  // namespace tarvilon
