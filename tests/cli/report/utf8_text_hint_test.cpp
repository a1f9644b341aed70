// What is taken for UTF-8 text when enciphering without --utf8: a UTF-8 start
// with a Russian letter in it, never Windows-1251 text, whatever its letters.

#include "cli/report/utf8_text_hint.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/cli/support/small_texts.h"

namespace tarvilon::cli {
namespace {

using test::Bytes;
using test::ToBytes;

bool Looks(const Bytes& bytes) { return LooksLikeUtf8Text(bytes); }

Bytes FileBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The 66 letters of Windows-1251: А..я (0xC0..0xFF), Ё and ё.
Bytes Letters1251() {
    Bytes letters;
    for (int b = 0xC0; b <= 0xFF; ++b) letters.push_back(static_cast<unsigned char>(b));
    letters.push_back(0xA8);
    letters.push_back(0xB8);
    return letters;
}

TEST(Utf8TextHintTest, AUtf8StartWithRussianInItIsUtf8Text) {
    const struct {
        const char* what;
        Bytes start;
        bool utf8Text;
    } cases[] = {
        {"a Russian phrase", test::kPlainUtf8, true},
        {"the letter", FileBytes(test::kLetterUtf8), true},
        {"cut inside its last letter", ToBytes("\xD0\xBF\xD1\x80\xD0"), true},
        {"after a byte order mark", ToBytes("\xEF\xBB\xBF\xD0\xB0"), true},
        {"ASCII only: the same bytes either way", ToBytes("plain text, no letters of 1251.\n"), false},
        {"UTF-8 without Cyrillic", ToBytes("caf\xC3\xA9"), false},
        {"a byte that is no UTF-8 after Russian", ToBytes("\xD0\xBF\xFF"), false},
        {"an overlong form", ToBytes("\xD0\xBF\xC0\xAF"), false},
        {"a character 1251 lacks, which --utf8 refuses", ToBytes("\xD0\xBF \xE2\x98\x83"), false},
        {"nothing", Bytes{}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(Looks(c.start), c.utf8Text) << c.what;
}

TEST(Utf8TextHintTest, RussianWindows1251TextIsNeverUtf8Text) {
    EXPECT_FALSE(Looks(test::kPlain));
    EXPECT_FALSE(Looks(FileBytes(test::kLetter1251)));
    // A pangram, lower and upper case: every letter of the alphabet.
    const Bytes pangram = ToBytes(
        "\xF8\xE8\xF0\xEE\xEA\xE0\xFF \xFD\xEB\xE5\xEA\xF2\xF0\xE8\xF4\xE8\xEA\xE0\xF6\xE8\xFF \xFE\xE6\xED\xFB\xF5 "
        "\xE3\xF3\xE1\xE5\xF0\xED\xE8\xE9 \xE4\xE0\xF1\xF2 \xEC\xEE\xF9\xED\xFB\xE9 \xF2\xEE\xEB\xF7\xEE\xEA "
        "\xEF\xEE\xE4\xFA\xB8\xEC\xF3 \xF1\xE5\xEB\xFC\xF1\xEA\xEE\xE3\xEE \xF5\xEE\xE7\xFF\xE9\xF1\xF2\xE2\xE0.");
    EXPECT_FALSE(Looks(pangram));
    Bytes upper = pangram;
    for (unsigned char& b : upper) b = b >= 0xE0 ? b - 0x20 : b == 0xB8 ? 0xA8 : b;
    EXPECT_FALSE(Looks(upper));
    EXPECT_FALSE(Looks(Letters1251()));
    // Each letter in a word of its own, each as a capital before a word: a
    // letter is no UTF-8 lead byte with a continuation after it.
    const Bytes word = ToBytes("\xF2\xE5\xEA\xF1\xF2");  // "текст"
    for (const unsigned char letter : Letters1251()) {
        Bytes alone = ToBytes("x ");
        alone.push_back(letter);
        alone.push_back(' ');
        alone.insert(alone.end(), word.begin(), word.end());
        EXPECT_FALSE(Looks(alone)) << std::hex << int{letter};
        Bytes capital{letter};
        capital.insert(capital.end(), word.begin(), word.end());
        EXPECT_FALSE(Looks(capital)) << std::hex << int{letter};
    }
}

}  // namespace
}  // namespace tarvilon::cli
