/*
 * Adds memory mapping to the POSIX file calls and hands out one object for the whole process.
 */
#include "cli/file_system_calls.h"

#include <sys/mman.h>

#include "runtime/posix/os_calls.h"

namespace tarvilon::cli {
namespace {

class PosixFileSystemCalls final : public PosixOsCalls, public FileSystemCalls {
public:
    void* MapForReading(int fd, off_t offset, std::size_t length) override {
        // MAP_POPULATE reads the pages in during this call, sparing most later page faults.
        // Failure comes back as MAP_FAILED, not null.
        return ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, offset);
    }
    int Unmap(void* address, std::size_t length) override { return ::munmap(address, length); }
};

}  // namespace

FileSystemCalls& SystemFileSystemCalls() {
    static PosixFileSystemCalls calls;  // stateless
    return calls;
}

}  // namespace tarvilon::cli
