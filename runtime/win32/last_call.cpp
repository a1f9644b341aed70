// Windows: the seam's calls leave their code where GetLastError() finds it.
#include <windows.h>

#include "runtime/system/last_call.h"

namespace tarvilon {

EInOutError LastCallFailure() { return EInOutError(static_cast<int>(::GetLastError()), ErrorCodeKind::kWindows); }

EInOutError NothingWritten() { return EInOutError(ERROR_WRITE_FAULT, ErrorCodeKind::kWindows); }

bool LastCallInterrupted() { return false; }

}  // namespace tarvilon
