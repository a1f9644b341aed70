#include "tests/cli/support/fault_injecting_file_system_calls.h"

#include <sys/mman.h>

#include <cerrno>

namespace tarvilon::test {

void* FaultInjectingFileSystemCalls::MapForReading(int fd, off_t offset, std::size_t length) {
    return ShouldFailOn("map", fd) ? MAP_FAILED : real_.MapForReading(fd, offset, length);
}

int FaultInjectingFileSystemCalls::Unmap(void* address, std::size_t length) {
    // Like munmap's failure: the mapping stays, so unmap it anyway.
    const bool fail = ShouldFail("unmap");
    const int result = real_.Unmap(address, length);
    if (!fail) return result;
    errno = errorCode();
    return -1;
}

}  // namespace tarvilon::test
