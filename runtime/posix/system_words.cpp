#include "runtime/system/system_words.h"

#include <string.h>

namespace tarvilon {

std::optional<std::string> SystemWords(int errorCode, ErrorCodeKind kind) {
    if (kind != ErrorCodeKind::kErrno) return std::nullopt;
    // strerrordesc_np: the C library's English words, whatever the locale.
    const char* words = ::strerrordesc_np(errorCode);
    if (!words) return std::nullopt;
    return words;
}

}  // namespace tarvilon
