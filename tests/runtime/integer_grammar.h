#pragma once
// An independent reading of the count grammar, for checking the converter:
// a regular expression for the form, then the value from the digit string.

#include <cstdint>
#include <optional>
#include <regex>
#include <string>

namespace tarvilon::test {

inline std::optional<std::int32_t> ExpectedInteger(const std::string& text) {
    static const std::regex form(R"(^ *([+-]?)(?:([0-9]+)|(?:\$|x|X|0x|0X)([0-9A-Fa-f]+))$)");
    std::smatch m;
    if (!std::regex_match(text, m, form)) return std::nullopt;
    const bool negative = m[1] == "-";
    const bool hex = m[3].matched;
    std::string digits = hex ? m[3].str() : m[2].str();
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    if (hex) {
        if (digits.size() > 8) return std::nullopt;
        std::uint64_t value = std::stoull(digits, nullptr, 16);
        if (negative) value = (0x100000000ull - value) & 0xFFFFFFFFull;
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }
    if (digits.size() > 10) return std::nullopt;
    std::int64_t value = std::stoll(digits);
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

}  // namespace tarvilon::test
