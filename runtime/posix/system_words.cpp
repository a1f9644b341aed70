#include "runtime/system/system_words.h"

#include <string.h>

namespace tarvilon {

std::optional<std::string> SystemWords(int errorCode, ErrorCodeKind kind) {
    if (kind != ErrorCodeKind::kErrno) return std::nullopt;
    // strerrordesc_np tells whether the C library knows the number at all;
    // strerror says it in the locale's language and character set, as the
    // program set them (English until then).
    if (!::strerrordesc_np(errorCode)) return std::nullopt;
    return ::strerror(errorCode);
}

}  // namespace tarvilon
