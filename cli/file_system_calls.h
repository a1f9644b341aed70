#pragma once
// The runtime's OS calls (runtime/os_calls.h) plus those only the command
// line makes: mapping a file for reading. All of the program's file work goes
// through one object of this kind, so a test can fail any call of a whole run
// with a chosen errno. Each returns what the POSIX call returns and sets errno
// the same way.

#include <sys/types.h>

#include <cstddef>

#include "runtime/os_calls.h"

namespace tarvilon::cli {

class FileSystemCalls : public virtual OsCalls {
public:
    // Maps part of a file for reading, its pages loaded (mmap with
    // MAP_POPULATE); MAP_FAILED on failure.
    virtual void* MapForReading(int fd, off_t offset, std::size_t length) = 0;
    virtual int Unmap(void* address, std::size_t length) = 0;
};

// The real calls of this process.
FileSystemCalls& SystemFileSystemCalls();

}  // namespace tarvilon::cli
