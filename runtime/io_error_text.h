#pragma once
#include <string>

namespace tarvilon {

// The text users see for a failed file call with this errno: a few well-known
// conditions have words of their own, everything else reads "I/O error N".
std::string IoErrorText(int errorCode);

}  // namespace tarvilon
