#pragma once
// The OS calls of the runtime's seam plus those a safe replacement of a file
// needs: syncing, renaming, removing, temporary files. All of the program's
// file work goes through one object of this kind, so a test can fail any call
// of a whole run with a chosen errno. Each returns what the POSIX call returns
// and sets errno the same way.

#include <sys/stat.h>
#include <sys/types.h>

#include "runtime/os_calls.h"

namespace tarvilon::cli {

class FileSystemCalls : public OsCalls {
public:
    // Status of the file a name leads to, following symbolic links (stat).
    virtual int StatPath(const char* path, struct stat* info) = 0;
    // Creates and opens a new file from a template ending in XXXXXX (mkostemp).
    virtual int MakeTemp(char* pathTemplate) = 0;
    virtual int Fsync(int fd) = 0;
    virtual int Fchmod(int fd, mode_t mode) = 0;
    virtual int Fchown(int fd, uid_t owner, gid_t group) = 0;
    virtual int Rename(const char* from, const char* to) = 0;
    virtual int Unlink(const char* path) = 0;
    virtual off_t Seek(int fd, off_t offset, int whence) = 0;
    // Maps part of a file for reading, its pages loaded (mmap with
    // MAP_POPULATE); MAP_FAILED on failure.
    virtual void* MapForReading(int fd, off_t offset, std::size_t length) = 0;
    virtual int Unmap(void* address, std::size_t length) = 0;
};

// The real calls of this process.
FileSystemCalls& SystemFileSystemCalls();

}  // namespace tarvilon::cli
