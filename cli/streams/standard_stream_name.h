#pragma once
// The name that stands for a standard stream where a file's name may stand,
// input or output: "-". The command line reads it, the input and the output
// are opened by it.

#include <string_view>

namespace tarvilon::cli {

inline constexpr std::string_view kStandardStreamName = "-";
inline bool IsStandardStreamName(std::string_view name) { return name == kStandardStreamName; }

}  // namespace tarvilon::cli
