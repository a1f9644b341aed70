#pragma once
// The file an output replaces, as its system opens it, keeps what it keeps
// of it and puts the new file in its place: the system's part of the
// replacement, which runtime/replacing_file.h tells as a whole. One file per
// system: runtime/posix/, runtime/win32/old_output.cpp.
//
// Failures raise EInOutError.

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/system/os_calls.h"
#include "runtime/system/unique_fd.h"

namespace tarvilon {

class OldOutput {
public:
    explicit OldOutput(OsCalls& os);
    ~OldOutput();
    OldOutput(const OldOutput&) = delete;
    OldOutput& operator=(const OldOutput&) = delete;

    // Opens what `name` leads to for writing, as the shell's `>` opens it,
    // creating and cutting nothing: a file the user may not write is refused
    // (root may), and so is a folder. A symbolic link is followed to its end
    // (POSIX: not one the kernel would not follow, protected_link.h; Windows:
    // by the name the system gives the open file).
    // - A device, a pipe, or a name of one of the process's own descriptors
    //   (descriptor_name.h): open, and written directly.
    // - A regular file: open, and held against the program's streams until it
    //   is replaced or let go (POSIX: a write lock, where the file system
    //   keeps locks; Windows: others may only read it meanwhile), so that
    //   opening it while it is still open as an input fails here.
    // - A name where no file is yet: nothing is open; the new file is made
    //   there, in the folder the name's links lead to.
    void Open(const std::string& name);

    // Open for writing; not open where no file has the name yet.
    UniqueFd& File() { return file_; }
    bool WrittenDirectly() const { return direct_; }
    std::uint64_t Links() const { return links_; }  // the file's names (hard links)
    // The folder that holds the file replaced, its links followed, where the
    // new file is made.
    const std::string& Folder() const { return folder_; }

    // The new file `fd` is to be renamed into the old one's place: makes it
    // the old one's as far as the system lets the user (POSIX: its owner and
    // group; for a new name, the permissions `>` would give it). False where
    // it cannot (another user's file, whose owner the user cannot give): the
    // result is then copied into the old file instead.
    bool Adopt(int fd);

    // Makes the complete new file `fd` ready to take the old one's place:
    // given what it keeps of the old one (POSIX: permissions and extended
    // attributes, ACLs among them) and, with `sync`, on the disk. Windows
    // reads the old file's attributes now, while nothing has changed. A
    // failure keeps the old file.
    void ReadyToReplace(int fd, bool sync);

    // Puts the closed new file, called `newName`, in place of the old one, or
    // where a new one is made: POSIX renames it; Windows lets go of the old
    // file (its handle shares no deletion), replaces it with ReplaceFileW,
    // which keeps its attributes and ACL, and gives back what ReplaceFileW
    // dropped; a new name is moved with write-through (MoveFileExW).
    void ReplaceBy(const std::string& newName);

    // What follows once the new file is in place, which cannot take the
    // success back: POSIX syncs the folder with `sync`, so that the rename is
    // on the disk too, and lets go of the old file and its lock.
    void Settle(bool sync) noexcept;

private:
    struct Kept;  // the system's: what it keeps of the old file

    OsCalls& os_;
    UniqueFd file_;
    bool direct_ = false;
    std::uint64_t links_ = 0;
    std::string target_;  // the name replaced, its links followed
    std::string folder_;
    std::unique_ptr<Kept> kept_;
};

}  // namespace tarvilon
