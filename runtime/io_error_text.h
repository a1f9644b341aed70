#pragma once
#include <string>

#include "runtime/error_code_kind.h"

namespace tarvilon {

// The text users see for a failed file call with this errno: a few well-known
// conditions have words of their own, everything else reads "I/O error N".
std::string IoErrorText(int errorCode);

// The text for a code of either kind: errno as above, Windows' own codes by
// the same conditions ("File not found" for 2, "Invalid filename" for 3 and
// the invalid names, ...). Only the Windows build knows Windows codes; no
// other system reports one.
std::string IoErrorText(int errorCode, ErrorCodeKind kind);

}  // namespace tarvilon
