#pragma once
// The system's own English words for the code of a failed call, whatever
// the user's language. One file per system: runtime/posix/,
// runtime/win32/system_words.cpp.

#include <optional>
#include <string>

#include "runtime/system/error_code_kind.h"

namespace tarvilon {

// No value for a code the system has no words for.
std::optional<std::string> SystemWords(int errorCode, ErrorCodeKind kind);

}  // namespace tarvilon
