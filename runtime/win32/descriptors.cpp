/*
 * Passes work on open descriptors to OsCalls. Reading, writing, closing and seeking hand its
 * result back, so their callers must check for -1. The rest throw LastCallFailure(), which reads
 * GetLastError(), so no other system call may come in between.
 */
#include "runtime/system/descriptors.h"

#include <windows.h>

#include "runtime/system/last_call.h"
#include "runtime/win32/os_calls.h"

namespace tarvilon {

std::ptrdiff_t ReadSome(OsCalls& os, int fd, void* buffer, std::size_t size) { return os.Read(fd, buffer, size); }
std::ptrdiff_t WriteSome(OsCalls& os, int fd, const void* bytes, std::size_t size) { return os.Write(fd, bytes, size); }
int CloseDescriptor(OsCalls& os, int fd) { return os.Close(fd); }
std::int64_t Seek(OsCalls& os, int fd, std::int64_t offset, int whence) { return os.Seek(fd, offset, whence); }

void SyncFile(OsCalls& os, int fd) {
    if (os.Flush(fd) != 0) throw LastCallFailure();
}

void ReserveRoom(OsCalls& os, int fd, std::int64_t length) {
    if (os.Reserve(fd, length) == 0) return;
    // wine has no such call: ERROR_CALL_NOT_IMPLEMENTED.
    const DWORD error = ::GetLastError();
    // With these codes the reservation is skipped and the caller goes on without it; others, such
    // as ERROR_DISK_FULL, throw.
    if (error != ERROR_INVALID_PARAMETER && error != ERROR_NOT_SUPPORTED && error != ERROR_CALL_NOT_IMPLEMENTED)
        throw LastCallFailure();
}

void SetLength(OsCalls& os, int fd, std::int64_t length) {
    if (os.SetLength(fd, length) != 0) throw LastCallFailure();
}

}  // namespace tarvilon
