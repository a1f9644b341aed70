// POSIX: a failed call leaves its code in errno.
#include <cerrno>

#include "runtime/system/last_call.h"

namespace tarvilon {

EInOutError LastCallFailure() { return EInOutError(errno, ErrorCodeKind::kErrno); }

EInOutError NothingWritten() { return EInOutError(EIO, ErrorCodeKind::kErrno); }

bool LastCallInterrupted() { return errno == EINTR; }

}  // namespace tarvilon
