// POSIX: every call reports errno.
#include <string>

#include "runtime/io_error_text.h"

namespace tarvilon {

std::string IoErrorText(int errorCode, ErrorCodeKind kind) {
    // No call here reports a Windows code; should one arrive, its number is
    // all there is to show.
    if (kind == ErrorCodeKind::kWindows) return "I/O error " + std::to_string(errorCode);
    return IoErrorText(errorCode);
}

}  // namespace tarvilon
