#pragma once
// Text to 32-bit integer, as the count box reads it:
//   leading spaces (the space character only), at most one "+" or "-" with no
//   blank after it, then either decimal digits in the signed 32-bit range, or a
//   hexadecimal number introduced by "$", "x", "X", "0x" or "0X" with at most 8
//   significant digits (from 80000000 up the value is negative). Nothing may
//   follow the number, not even a blank.
// Anything else, or an overflow, raises EConvertError
// "'<text>' is not a valid integer value".

#include <cstdint>
#include <optional>
#include <string_view>

#include "runtime/system/exceptions.h"

namespace tarvilon {

// A text that is not a valid integer.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

std::int32_t StrToInt(std::string_view text);

// The same conversion without raising: no value when the text is refused.
std::optional<std::int32_t> TryStrToInt(std::string_view text);

}  // namespace tarvilon
