// The --utf8 conversions against iconv and the maps, in every variant this
// build holds and this processor runs: every Windows-1251 character both
// ways, every character of the basic plane and a sample above it, random and
// broken input, and a conversion resumed where a full output stopped it.
// Each case sits inside text that puts it at every lane of the vector path.

#include "engine/utf8/utf8_cipher.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/substitution_maps.h"
#include "tests/engine/utf8/iconv_oracle.h"

namespace tarvilon {
// Names the variant in a failing test's message.
void PrintTo(const Utf8CipherVariant& variant, std::ostream* out) { *out << variant.name; }
}  // namespace tarvilon

namespace tarvilon::test {
namespace {

using Bytes = std::vector<unsigned char>;

// "привет, мир" in UTF-8 and its encipherment's source, Windows-1251.
const Bytes kUtf8Words = {0xD0, 0xBF, 0xD1, 0x80, 0xD0, 0xB8, 0xD0, 0xB2, 0xD0, 0xB5, 0xD1, 0x82,
                          ',',  ' ',  0xD0, 0xBC, 0xD0, 0xB8, 0xD1, 0x80, ' '};
const Bytes kPlainWords = {0xEF, 0xF0, 0xE8, 0xE2, 0xE5, 0xF2, ',', ' ', 0xEC, 0xE8, 0xF0, ' '};

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// `count` bytes of the text, repeated (cut anywhere: a cut UTF-8 letter is
// completed, so that the result stays valid).
Bytes Text(const Bytes& words, std::size_t count, bool utf8) {
    Bytes text;
    while (text.size() < count) text.push_back(words[text.size() % words.size()]);
    if (utf8 && !text.empty() && (text.back() == 0xD0 || text.back() == 0xD1)) text.push_back(0xB0);
    return text;
}

class Utf8CipherTest : public testing::TestWithParam<Utf8CipherVariant> {
protected:
    std::string EncryptAgainstOracle(const Bytes& utf8) {
        Bytes out(utf8.size() + 64);
        const Utf8Step step = GetParam().encryptFromUtf8(utf8, out);
        return CompareWithOracle(step, out, OracleEncryptFromUtf8(utf8), utf8);
    }
    std::string DecryptAgainstOracle(const Bytes& cipher) {
        Bytes out(cipher.size() * 3 + 64);
        const Utf8Step step = GetParam().decryptToUtf8(cipher, out);
        return CompareWithOracle(step, out, OracleDecryptToUtf8(cipher), cipher);
    }
};

// One character in another encoding by iconv; empty where it has none.
Bytes Convert(const char* to, const char* from, const Bytes& in) {
    iconv_t converter = iconv_open(to, from);
    unsigned char out[16];
    char* inAt = reinterpret_cast<char*>(const_cast<unsigned char*>(in.data()));
    char* outAt = reinterpret_cast<char*>(out);
    std::size_t inLeft = in.size(), outLeft = sizeof out;
    const bool done = iconv(converter, &inAt, &inLeft, &outAt, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(converter);
    return done ? Bytes(out, out + (sizeof out - outLeft)) : Bytes{};
}

Bytes Utf8Of(char32_t c) {
    return Convert("UTF-8", "UTF-32LE",
                   {static_cast<unsigned char>(c), static_cast<unsigned char>(c >> 8),
                    static_cast<unsigned char>(c >> 16), static_cast<unsigned char>(c >> 24)});
}

Bytes Enciphered(Bytes text) {
    for (unsigned char& b : text) b = EncryptChar(b);
    return text;
}

TEST_P(Utf8CipherTest, EveryWindows1251CharacterBothWaysAtEveryLane) {
    for (int b = 0; b < 256; ++b) {
        const auto plain = static_cast<unsigned char>(b);
        const Bytes character = Convert("UTF-8", "CP1251", {plain});  // none for 0x98
        for (std::size_t lane = 0; lane < 40; ++lane) {
            SCOPED_TRACE("byte " + std::to_string(b) + " after " + std::to_string(lane) + " bytes");
            const Bytes cipher = Concat({Enciphered(Text(kPlainWords, lane, false)), {EncryptChar(plain)},
                                         Enciphered(Text(kPlainWords, 40, false))});
            ASSERT_EQ(DecryptAgainstOracle(cipher), "");
            if (character.empty()) continue;
            const Bytes utf8 = Concat({Text(kUtf8Words, lane, true), character, Text(kUtf8Words, 40, true)});
            ASSERT_EQ(EncryptAgainstOracle(utf8), "");
        }
    }
}

TEST_P(Utf8CipherTest, EveryCharacterOfTheBasicPlaneAndASampleAboveIt) {
    for (char32_t c = 0; c <= 0x10FFFF; c += c < 0x10000 ? 1 : 0x1F3) {
        const Bytes character = Utf8Of(c);
        if (character.empty()) continue;  // a surrogate: no character
        const std::size_t lane = c % 37;
        const Bytes utf8 = Concat({Text(kUtf8Words, lane, true), character, Text(kUtf8Words, 40, true)});
        ASSERT_EQ(EncryptAgainstOracle(utf8), "") << "U+" << std::hex << static_cast<unsigned>(c);
    }
}

// Random bytes drawn mostly from what text holds, with broken pieces mixed
// in: bytes no character starts with, continuation bytes alone, characters
// cut short, overlong forms, surrogates.
Bytes RandomText(std::mt19937& random, std::size_t size) {
    static const std::vector<Bytes> kPieces = {
        {'a'},  {' '},  {'.'},  {'\n'}, {0x1A},      {0xD0, 0x90}, {0xD0, 0xBF}, {0xD1, 0x8F}, {0xD0, 0x81},
        {0xD1, 0x91}, {0xD0, 0x80}, {0xD1, 0x90}, {0xD1, 0x9F}, {0xD2, 0x90}, {0xC2, 0xAB}, {0xC2, 0xA0},
        {0xC2, 0x98}, {0xE2, 0x80, 0x94}, {0xE2, 0x84, 0x96}, {0xE2, 0x82, 0xAC}, {0xE4, 0xB8, 0xAD},
        {0xF0, 0x9F, 0x98, 0x80}, {0xD0}, {0xD1}, {0x80}, {0xBF}, {0xC0, 0xAF}, {0xE0, 0x80, 0xAF},
        {0xED, 0xA0, 0x80}, {0xF4, 0x90, 0x80, 0x80}, {0xFF}, {0xE2, 0x80}, {0xF0, 0x9F}};
    Bytes text;
    std::uniform_int_distribution<int> byte(0, 255), piece(0, static_cast<int>(kPieces.size()) - 1), kind(0, 99);
    while (text.size() < size) {
        const int k = kind(random);
        if (k < 45) {
            const Bytes& p = kPieces[5 + random() % 5];  // the common letters
            text.insert(text.end(), p.begin(), p.end());
        } else if (k < 97) {
            const Bytes& p = kPieces[piece(random)];
            if (k < 80 && p.size() == 1 && p[0] >= 0x80) continue;  // broken bytes now and then
            text.insert(text.end(), p.begin(), p.end());
        } else {
            text.push_back(static_cast<unsigned char>(byte(random)));
        }
    }
    return text;
}

TEST_P(Utf8CipherTest, RandomAndBrokenInputBothWays) {
    std::mt19937 random(20240601);
    for (int n = 0; n < 20000; ++n) {
        const Bytes input = RandomText(random, random() % 300);
        ASSERT_EQ(EncryptAgainstOracle(input), "") << "case " << n;
        ASSERT_EQ(DecryptAgainstOracle(input), "") << "case " << n;
    }
}

TEST_P(Utf8CipherTest, AFullOutputStopsBeforeTheNextCharacterAndTheRestConvertsFromThere) {
    std::mt19937 random(7);
    for (int n = 0; n < 2000; ++n) {
        Bytes input = RandomText(random, 1 + random() % 200);
        const auto oracle = OracleEncryptFromUtf8(input);
        input.resize(oracle.consumed);  // valid and complete from here on
        const auto whole = OracleEncryptFromUtf8(input).output;
        const auto deciphered = OracleDecryptToUtf8(whole).output;
        for (const bool encrypting : {true, false}) {
            const Bytes& in = encrypting ? input : whole;
            const Bytes& expected = encrypting ? whole : deciphered;
            const std::size_t room = 1 + random() % 80;
            Bytes got;
            std::size_t at = 0;
            for (int calls = 0; at < in.size(); ++calls) {
                ASSERT_LT(calls, 10000);
                Bytes out(room);
                const auto step = encrypting ? GetParam().encryptFromUtf8(std::span(in).subspan(at), out)
                                             : GetParam().decryptToUtf8(std::span(in).subspan(at), out);
                got.insert(got.end(), out.begin(), out.begin() + static_cast<std::ptrdiff_t>(step.produced));
                at += step.consumed;
                ASSERT_TRUE(step.stop == Utf8Stop::kDone || step.stop == Utf8Stop::kOutputFull) << int(step.stop);
                ASSERT_TRUE(step.stop == Utf8Stop::kDone || step.produced > 0 || room < 3) << "no progress";
                if (step.stop == Utf8Stop::kOutputFull && step.produced == 0) break;  // a character longer than the room
            }
            if (at == in.size()) {
                EXPECT_EQ(got, expected) << "case " << n << ", room " << room;
            }
        }
    }
}

TEST_P(Utf8CipherTest, ACountOfCharactersChecksOnlyThose) {
    // Forty letters, then a byte that is no UTF-8: room for the forty.
    const Bytes utf8 = Concat({Text(kUtf8Words, 60, true), {0xFF}, Text(kUtf8Words, 60, true)});
    const auto oracle = OracleEncryptFromUtf8(utf8);
    Bytes out(oracle.output.size());
    const Utf8Step step = GetParam().encryptFromUtf8(utf8, out);
    EXPECT_EQ(step.stop, Utf8Stop::kOutputFull);
    EXPECT_EQ(step.produced, oracle.output.size());
    EXPECT_EQ(step.consumed, oracle.consumed);
    // And deciphering 0x98 needs room for the characters before it only.
    const Bytes cipher = Concat({Text(kPlainWords, 50, false), {0x98}});
    Bytes room(OracleDecryptToUtf8(Bytes(cipher.begin(), cipher.end() - 1)).output.size());
    EXPECT_EQ(GetParam().decryptToUtf8(cipher, room).stop, Utf8Stop::kOutputFull);
}

TEST_P(Utf8CipherTest, LongTextsAgreeWithTheOracle) {
    // Past the vector blocks' edges many times, the way the program reads.
    std::mt19937 random(99);
    Bytes utf8;
    while (utf8.size() < (1u << 20)) {
        const Bytes line = RandomText(random, 80);
        const auto valid = OracleEncryptFromUtf8(line);
        utf8.insert(utf8.end(), line.begin(), line.begin() + static_cast<std::ptrdiff_t>(valid.consumed));
        utf8.push_back('\n');
    }
    ASSERT_EQ(EncryptAgainstOracle(utf8), "");
    ASSERT_EQ(DecryptAgainstOracle(OracleEncryptFromUtf8(utf8).output), "");
}

INSTANTIATE_TEST_SUITE_P(EveryVariant, Utf8CipherTest, testing::ValuesIn(Utf8CipherVariants()),
                         [](const testing::TestParamInfo<Utf8CipherVariant>& info) {
                             return std::string(info.param.name);
                         });

TEST(Utf8CipherChoiceTest, TheWidestVariantTheProcessorRunsIsUsed) {
    const Bytes utf8 = Text(kUtf8Words, 100, true);
    Bytes a(200), b(200);
    const auto chosen = EncryptFromUtf8(utf8, a);
    const auto last = Utf8CipherVariants().back().encryptFromUtf8(utf8, b);
    EXPECT_EQ(chosen.produced, last.produced);
    EXPECT_EQ(a, b);
#if defined(__x86_64__)
    EXPECT_STREQ(Utf8CipherVariants().back().name, __builtin_cpu_supports("avx2")    ? "avx2"
                                                        : __builtin_cpu_supports("ssse3") ? "ssse3"
                                                                                          : "scalar");
#endif
}

}  // namespace
}  // namespace tarvilon::test
