/*
 * Turns text into a signed 32-bit integer in two stages. TryStrToInt strips the spaces and sign
 * and picks the base by prefix, then ParseHex or ParseDecimal builds an unsigned magnitude, to
 * which the sign is applied last. A refusal at either stage comes back as an empty optional, which
 * StrToInt turns into an exception.
 */
#include "runtime/str_to_int.h"

#include <string>

namespace tarvilon {
namespace {

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Hexadecimal digits to the end of the text; leading zeros are not significant.
std::optional<std::uint32_t> ParseHex(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : digits) {
        const int digit = HexDigitValue(c);
        // Tested before the shift, which would push the top digit out: "100000000" stands at
        // 0x10000000 after eight digits, so the ninth is refused. Leading zeros keep the value at
        // 0 and pass in any number.
        if (digit < 0 || value > 0x0FFFFFFFu) return std::nullopt;
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return value;
}

// Decimal digits to the end of the text, as a magnitude up to 2^31.
std::optional<std::uint32_t> ParseDecimal(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    constexpr std::uint32_t kLimit = 2147483648u;
    std::uint32_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<std::uint32_t>(c - '0');
        // Dividing the limit keeps the product below from overflowing: after 214748364 a final 8
        // passes, as (2147483648 - 8) / 10 is 214748364, but a 9 lowers the bound to 214748363 and
        // is refused.
        if (value > (kLimit - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace

std::optional<std::int32_t> TryStrToInt(std::string_view text) {
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos) return std::nullopt;
    const bool negative = text[i] == '-';
    if (text[i] == '+' || text[i] == '-') ++i;
    // Empty after a lone sign, which ParseDecimal then refuses; a second sign, as in "+-5", fails
    // there as a non-digit.
    const std::string_view rest = text.substr(i);

    std::optional<std::uint32_t> magnitude;
    if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X')) {
        magnitude = ParseHex(rest.substr(1));
    } else if (rest.starts_with("0x") || rest.starts_with("0X")) {
        magnitude = ParseHex(rest.substr(2));
    } else {
        magnitude = ParseDecimal(rest);
        // 2^31 is in range only as -2147483648.
        if (magnitude && *magnitude == 2147483648u && !negative) return std::nullopt;
    }
    if (!magnitude) return std::nullopt;
    // Two's-complement wrap: "$FFFFFFFF" is -1, "-$80000000" is -2147483648.
    const std::uint32_t bits = negative ? 0u - *magnitude : *magnitude;
    return static_cast<std::int32_t>(bits);
}

std::int32_t StrToInt(std::string_view text) {
    if (auto value = TryStrToInt(text)) return *value;
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}

}  // namespace tarvilon
