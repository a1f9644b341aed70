/*
 * Wraps the system's descriptor calls in two manners. Reading, writing, closing and seeking hand
 * back the raw result, so the caller checks for failure, interruption and short counts; syncing,
 * reserving and setting the length go through RetryOnInterrupt and throw.
 */
#include "runtime/system/descriptors.h"

#include <cerrno>

#include "runtime/posix/os_calls.h"
#include "runtime/system/retry_on_interrupt.h"
#include "runtime/system/last_call.h"

namespace tarvilon {

std::ptrdiff_t ReadSome(OsCalls& os, int fd, void* buffer, std::size_t size) { return os.Read(fd, buffer, size); }
std::ptrdiff_t WriteSome(OsCalls& os, int fd, const void* bytes, std::size_t size) { return os.Write(fd, bytes, size); }
int CloseDescriptor(OsCalls& os, int fd) { return os.Close(fd); }
std::int64_t Seek(OsCalls& os, int fd, std::int64_t offset, int whence) { return os.Seek(fd, offset, whence); }

void SyncFile(OsCalls& os, int fd) {
    // EINVAL: this file system has nothing to sync.
    if (RetryOnInterrupt([&] { return os.Fsync(fd); }) != 0 && errno != EINVAL) throw LastCallFailure();
}

// Reserving is an attempt: where it is not supported this returns normally, so a later write can
// still run out of space.
void ReserveRoom(OsCalls& os, int fd, std::int64_t length) {
    if (RetryOnInterrupt([&] { return os.Reserve(fd, length); }) != 0 && errno != EOPNOTSUPP && errno != ENOSYS &&
        errno != EINVAL)
        throw LastCallFailure();
}

// No code is forgiven here, unlike above: returning means the length was set.
void SetLength(OsCalls& os, int fd, std::int64_t length) {
    if (RetryOnInterrupt([&] { return os.Truncate(fd, length); }) != 0) throw LastCallFailure();
}

}  // namespace tarvilon
