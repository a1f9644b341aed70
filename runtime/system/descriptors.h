#pragma once
// What the program does with an open file, in terms of no system: each call
// is the system's own, made through the seam (runtime/system/os_calls.h).
// One file per system: runtime/posix/, runtime/win32/descriptors.cpp.

#include <cstddef>
#include <cstdint>

#include "runtime/system/os_calls.h"

namespace tarvilon {

// These four return what the system's call returns: -1 for a failure, whose
// code LastCallFailure() then finds (runtime/system/last_call.h). Each is
// made once; RetryOnInterrupt makes one again that a signal interrupted.

// Reads up to `size` bytes into `buffer`: how many, 0 at the end.
std::ptrdiff_t ReadSome(OsCalls& os, int fd, void* buffer, std::size_t size);
// Writes some of the `size` bytes at `bytes`: how many the system took
// (runtime/system/write_until_done.h writes them all).
std::ptrdiff_t WriteSome(OsCalls& os, int fd, const void* bytes, std::size_t size);
// Releases the descriptor even when it reports a failure.
int CloseDescriptor(OsCalls& os, int fd);
// Moves the file position (whence: SEEK_SET, SEEK_CUR, SEEK_END) and returns
// the new one.
std::int64_t Seek(OsCalls& os, int fd, std::int64_t offset, int whence);

// These raise EInOutError, and make a call a signal interrupted again.

// The file's bytes are on the disk when it returns (POSIX fsync, Windows
// FlushFileBuffers). A file system that has nothing to sync (POSIX: EINVAL)
// has nothing to fail.
void SyncFile(OsCalls& os, int fd);
// Makes sure the first `length` bytes have room on the disk, without changing
// the file's size or bytes. A file system that cannot reserve (and wine,
// which has no such call) is written all the same: that is no failure.
void ReserveRoom(OsCalls& os, int fd, std::int64_t length);
// Sets the file's length.
void SetLength(OsCalls& os, int fd, std::int64_t length);

}  // namespace tarvilon
