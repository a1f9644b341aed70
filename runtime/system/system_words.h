#pragma once
// The system's own words for the code of a failed call, in the user's
// language where the system has them: POSIX the C library's in the locale
// the program set (English in the C locale, where every program starts),
// Windows the system's in the user's interface language, else in English.
// One file per system: runtime/posix/, runtime/win32/system_words.cpp.

#include <optional>
#include <string>

#include "runtime/system/error_code_kind.h"

namespace tarvilon {

// No value for a code the system has no words for.
std::optional<std::string> SystemWords(int errorCode, ErrorCodeKind kind);

}  // namespace tarvilon
