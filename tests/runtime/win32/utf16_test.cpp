/*
 * Checks the conversion between UTF-8 and UTF-16 in both directions, and that malformed text is
 * refused. Good pairs are converted from each side against a written-out expectation, so an error
 * in one direction cannot be hidden by its mirror in the other. Malformed input on either side
 * must give an empty optional, not text with replacement characters.
 */
#include "runtime/win32/utf16.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tarvilon::win32 {
namespace {

struct TextCase {
    const char* name;
    std::string utf8;
    std::wstring utf16;
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

class Utf16RoundTripTest : public testing::TestWithParam<TextCase> {};

TEST_P(Utf16RoundTripTest, ConvertsBothWays) {
    // An empty optional equals no string, not even an empty one, so the Empty case also shows that
    // empty text is converted and not refused.
    EXPECT_EQ(Utf16FromUtf8(GetParam().utf8), GetParam().utf16);
    EXPECT_EQ(Utf8FromUtf16(GetParam().utf16), GetParam().utf8);
}

// The Astral pair is U+1F600: less 0x10000 it is 0xF600, whose upper ten bits 0x3D give D83D and
// lower ten bits 0x200 give DE00.
INSTANTIATE_TEST_SUITE_P(Texts, Utf16RoundTripTest,
                         testing::Values(TextCase{"Empty", "", L""}, TextCase{"Ascii", "letter.txt", L"letter.txt"},
                                         TextCase{"Cyrillic", "\xD1\x88\xD0\xB8\xD1\x84\xD1\x80.txt",
                                                  L"\x0448\x0438\x0444\x0440.txt"},
                                         // Outside the first plane: a surrogate pair in UTF-16.
                                         TextCase{"Astral", "\xF0\x9F\x98\x80", L"\xD83D\xDE00"},
                                         TextCase{"LastCodePoint", "\xF4\x8F\xBF\xBF", L"\xDBFF\xDFFF"}),
                         [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

struct BadUtf8Case {
    const char* name;
    std::string bytes;
};

void PrintTo(const BadUtf8Case& c, std::ostream* out) { *out << c.name; }

class BadUtf8Test : public testing::TestWithParam<BadUtf8Case> {};

TEST_P(BadUtf8Test, IsRefusedNotGuessed) { EXPECT_EQ(Utf16FromUtf8(GetParam().bytes), std::nullopt); }

INSTANTIATE_TEST_SUITE_P(Bytes, BadUtf8Test,
                         testing::Values(BadUtf8Case{"Windows1251Letter", "\xF8\xE8\xF4\xF0"},
                                         BadUtf8Case{"StrayContinuation", "a\x80"},
                                         BadUtf8Case{"CutSequence", "a\xE2\x82"},
                                         BadUtf8Case{"OverlongSlash", "\xC0\xAF"},
                                         BadUtf8Case{"EncodedSurrogate", "\xED\xA0\x80"},
                                         BadUtf8Case{"BeyondLastCodePoint", "\xF4\x90\x80\x80"}),
                         [](const testing::TestParamInfo<BadUtf8Case>& info) { return std::string(info.param.name); });

TEST(Utf16Test, AnUnpairedSurrogateIsRefused) {
    // A high surrogate must be followed by a low one, and here a letter follows. Within a literal
    // the b would be read as one more hex digit of the escape, so the unit is joined on
    // separately.
    EXPECT_EQ(Utf8FromUtf16(std::wstring(L"a") + wchar_t(0xD800) + L"b"), std::nullopt);
    EXPECT_EQ(Utf8FromUtf16(std::wstring(1, wchar_t(0xDC00))), std::nullopt);
}

}  // namespace
}  // namespace tarvilon::win32
