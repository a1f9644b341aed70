#pragma once
// The Windows-1251 character set: which Unicode character each byte stands
// for, and back. Bytes 0x00..0x7F are ASCII; 0xC0..0xFF are А..я
// (U+0410..U+044F); the rest of the upper half holds the other Cyrillic
// letters of the Slavic languages, punctuation and signs. 0x98 is left
// unassigned. No platform calls: the tables are built when compiling.

#include <array>
#include <cstddef>

namespace tarvilon::windows1251 {

// The character of each byte from 0x80 up; 0 for 0x98.
inline constexpr char32_t kUpperHalf[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0,      0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // F8
};

inline constexpr unsigned char kUnassigned = 0x98;

// The character a byte stands for; 0 for the unassigned byte (byte 0 is
// U+0000, told apart by the caller where it matters).
constexpr char32_t ToUnicode(unsigned char b) { return b < 0x80 ? b : kUpperHalf[b - 0x80]; }

namespace detail {

// Every character of the upper half lies in one of two small ranges; each
// gets a table from character to byte, 0 meaning none.
inline constexpr char32_t kLowRangeStart = 0x80, kLowRangeEnd = 0x500;       // Latin-1 signs, Cyrillic
inline constexpr char32_t kHighRangeStart = 0x2000, kHighRangeEnd = 0x2140;  // punctuation, €, №, ™

template <char32_t kStart, char32_t kEnd>
constexpr std::array<unsigned char, kEnd - kStart> ReverseRange() {
    std::array<unsigned char, kEnd - kStart> table{};
    for (int b = 0x80; b < 0x100; ++b) {
        const char32_t c = kUpperHalf[b - 0x80];
        if (c >= kStart && c < kEnd) table[c - kStart] = static_cast<unsigned char>(b);
    }
    return table;
}

inline constexpr auto kFromLowRange = ReverseRange<kLowRangeStart, kLowRangeEnd>();
inline constexpr auto kFromHighRange = ReverseRange<kHighRangeStart, kHighRangeEnd>();

constexpr bool EveryCharacterIsInARange() {
    for (char32_t c : kUpperHalf)
        if (c != 0 && !(c >= kLowRangeStart && c < kLowRangeEnd) && !(c >= kHighRangeStart && c < kHighRangeEnd))
            return false;
    return true;
}
static_assert(EveryCharacterIsInARange());

}  // namespace detail

// The byte of a character, or -1 when Windows-1251 has none.
constexpr int FromUnicode(char32_t c) {
    using namespace detail;
    if (c < 0x80) return static_cast<int>(c);
    unsigned char b = 0;
    if (c < kLowRangeEnd)
        b = kFromLowRange[c - kLowRangeStart];
    else if (c >= kHighRangeStart && c < kHighRangeEnd)
        b = kFromHighRange[c - kHighRangeStart];
    return b != 0 ? b : -1;
}

}  // namespace tarvilon::windows1251
