// The --utf8 conversions against iconv and the maps, in every variant this
// build holds and this processor runs: every Windows-1251 character both
// ways, every character of the basic plane and a sample above it, random and
// broken input, and a conversion resumed where a full output stopped it.
// Each case sits inside text that puts it at every lane of the vector path;
// the lanes' edges have their own: texts of every mix cut at every length
// into every room, and pieces (what the vectors take, their neighbours, no
// UTF-8) at every lane of two vectors.

#include "engine/utf8/utf8_cipher.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/substitution_maps.h"
#include "engine/utf8/utf8_lead.h"
#include "tests/engine/utf8/iconv_oracle.h"

namespace tarvilon {
// Names the variant in a failing test's message.
void PrintTo(const Utf8CipherVariant& variant, std::ostream* out) { *out << variant.name; }
}  // namespace tarvilon

namespace tarvilon::test {
namespace {

using Bytes = std::vector<unsigned char>;

// "привет, мир" in UTF-8 and its encipherment's source, Windows-1251.
const Bytes kUtf8Words = {0xD0, 0xBF, 0xD1, 0x80, 0xD0, 0xB8, 0xD0, 0xB2, 0xD0, 0xB5, 0xD1,
                          0x82, ',',  ' ',  0xD0, 0xBC, 0xD0, 0xB8, 0xD1, 0x80, ' '};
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
    std::string EncryptAgainstOracle(std::span<const unsigned char> utf8) {
        Bytes out(utf8.size() + 64);
        const Utf8Step step = GetParam().encryptFromUtf8(utf8, out);
        return CompareWithOracle(step, out, OracleEncryptFromUtf8(utf8), utf8);
    }
    std::string DecryptAgainstOracle(std::span<const unsigned char> cipher) {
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
            const Bytes cipher = Concat({Enciphered(Text(kPlainWords, lane, false)),
                                         {EncryptChar(plain)},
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
    static const std::vector<Bytes> kPieces = {{'a'},
                                               {' '},
                                               {'.'},
                                               {'\n'},
                                               {0x1A},
                                               {0xD0, 0x90},
                                               {0xD0, 0xBF},
                                               {0xD1, 0x8F},
                                               {0xD0, 0x81},
                                               {0xD1, 0x91},
                                               {0xD0, 0x80},
                                               {0xD1, 0x90},
                                               {0xD1, 0x9F},
                                               {0xD2, 0x90},
                                               {0xC2, 0xAB},
                                               {0xC2, 0xA0},
                                               {0xC2, 0x98},
                                               {0xE2, 0x80, 0x94},
                                               {0xE2, 0x84, 0x96},
                                               {0xE2, 0x82, 0xAC},
                                               {0xE4, 0xB8, 0xAD},
                                               {0xF0, 0x9F, 0x98, 0x80},
                                               {0xD0},
                                               {0xD1},
                                               {0x80},
                                               {0xBF},
                                               {0xC0, 0xAF},
                                               {0xE0, 0x80, 0xAF},
                                               {0xED, 0xA0, 0x80},
                                               {0xF4, 0x90, 0x80, 0x80},
                                               {0xFF},
                                               {0xE2, 0x80},
                                               {0xF0, 0x9F}};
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
                if (step.stop == Utf8Stop::kOutputFull && step.produced == 0)
                    break;  // a character longer than the room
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

// The vector paths go 16 or 32 bytes at a time; these texts take them over
// three vectors of the widest, each a different mix of what they take
// (ASCII, А..я, Ё, ё, « ») and what they hand to the tables.
Bytes Utf8(std::u8string_view text) { return Bytes(text.begin(), text.end()); }

const std::vector<Bytes>& KindsOfText() {
    static const std::vector<Bytes> kTexts = {
        // ASCII up to the middle of the second vector, then letters: the
        // vectors without a high byte meet those with pairs.
        Utf8(u8"The quick brown fox jumps over the lazy dog, twice. Съешь же ещё этих мягких булок, да выпей чаю."),
        Utf8(u8"Съешь же ещё этих мягких французских булок, да выпей чаю. ЁЖИК В ТУМАНЕ, ЯБЛОКО И ЮЛА."),
        // Ё ё « » between ASCII at every distance.
        Utf8(u8"«Ёлка», «ёж» и «ЁЁ»: ё-ё-ё. a«b»cЁdёe «»«» ЁёЁё x1«2»3 ёЁ «Ё» «ё» end. Ёё«»"),
        // Characters for the tables among the letters: a dash, №, Ђ, ±, ¬,
        // џ, the typographic quotes, and at the end Ѐ (D0 80), which has no
        // Windows-1251 form and stops the conversion.
        Utf8(u8"Ответ — №5, Ђ±¬ и џ; „так“ и ‘так’ — всё это тоже текст, который дойдёт до конца. Ѐ"),
    };
    return kTexts;
}

// The same as the tables (the scalar variant, which the tests above hold to
// the oracle), the step and the bytes alike.
std::string CompareWithTables(Utf8Step step, const Bytes& out, Utf8Step tables, const Bytes& tablesOut) {
    if (step.consumed != tables.consumed || step.produced != tables.produced || step.stop != tables.stop ||
        step.codePoint != tables.codePoint)
        return "step " + std::to_string(step.consumed) + "/" + std::to_string(step.produced) + "/" +
               std::to_string(int(step.stop)) + ", the tables' " + std::to_string(tables.consumed) + "/" +
               std::to_string(tables.produced) + "/" + std::to_string(int(tables.stop));
    if (!std::equal(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(step.produced), tablesOut.begin()))
        return "the output differs from the tables'";
    return "";
}

// The output's room is followed by bytes no conversion may touch.
constexpr unsigned char kGuard = 0x5A;
constexpr std::size_t kGuardBytes = 64;

bool GuardIntact(const Bytes& out, std::size_t room) {
    return std::all_of(out.begin() + static_cast<std::ptrdiff_t>(room), out.end(),
                       [](unsigned char b) { return b == kGuard; });
}

// Text of each kind, cut at every length (the bytes after the cut still in
// memory, where a vector could read them) and converted into every room
// (guarded, where a vector could write).
TEST_P(Utf8CipherTest, EveryCutOfTheInputIntoEveryRoom) {
    const Utf8CipherVariant& tables = Utf8CipherVariants().front();
    for (std::size_t kind = 0; kind < KindsOfText().size(); ++kind) {
        const Bytes& text = KindsOfText()[kind];
        const Bytes cipher = Concat({OracleEncryptFromUtf8(text).output, {EncryptChar(0x98)}, Enciphered({'a'})});
        for (const bool encrypting : {true, false}) {
            const Bytes& whole = encrypting ? text : cipher;
            const auto convert = encrypting ? GetParam().encryptFromUtf8 : GetParam().decryptToUtf8;
            const auto convertByTables = encrypting ? tables.encryptFromUtf8 : tables.decryptToUtf8;
            for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
                SCOPED_TRACE("text " + std::to_string(kind) + (encrypting ? ", encrypting" : ", decrypting") +
                             ", cut after " + std::to_string(cut) + " bytes");
                const auto input = std::span(whole).first(cut);
                ASSERT_EQ(encrypting ? EncryptAgainstOracle(input) : DecryptAgainstOracle(input), "");
                const std::size_t most = encrypting ? cut : 3 * cut;
                for (std::size_t room = 0; room <= most; ++room) {
                    Bytes out(room + kGuardBytes, kGuard), tablesOut(room);
                    const Utf8Step step = convert(input, std::span(out).first(room));
                    const Utf8Step byTables = convertByTables(input, tablesOut);
                    ASSERT_EQ(CompareWithTables(step, out, byTables, tablesOut), "") << "room " << room;
                    ASSERT_TRUE(GuardIntact(out, room)) << "written past a room of " << room;
                }
            }
        }
    }
}

// The first `size` bytes of valid UTF-8, a character cut at the end made
// spaces.
Bytes Prefix(const Bytes& text, std::size_t size) {
    Bytes prefix(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(size));
    std::size_t start = size;
    while (start > 0 && (prefix[start - 1] & 0xC0) == 0x80) --start;
    if (start > 0 && prefix[start - 1] >= 0xC0) {
        const std::size_t length = kUtf8Leads[prefix[start - 1]].length;
        if (size - (start - 1) < length)
            std::fill(prefix.begin() + static_cast<std::ptrdiff_t>(start - 1), prefix.end(), ' ');
    }
    return prefix;
}

// Each piece at every lane of two vectors of the widest and the first of
// the third, in every kind of text: whole, and cut off after its first
// byte (the rest still in memory); and its encipherment, deciphered.
TEST_P(Utf8CipherTest, EveryPieceAtEveryLaneOfTwoVectors) {
    static const std::vector<Bytes> kPieces = {
        // What the vectors take.
        Utf8(u8"x"),
        Utf8(u8"А"),
        Utf8(u8"п"),
        Utf8(u8"р"),
        Utf8(u8"я"),
        Utf8(u8"Ё"),
        Utf8(u8"ё"),
        Utf8(u8"«"),
        Utf8(u8"»"),
        Utf8(u8"«Ё»"),
        Utf8(u8"ёa"),
        // Their neighbours, for the tables: Ѐ, Ђ, Џ, ѐ, ђ (D0 80, 82, 8F, D1
        // 90, 92), ª, ¬, ± (C2 AA, AC, B1: ± lands where Ё does), Ґ (D2 90).
        Utf8(u8"Ѐ"),
        Utf8(u8"Ђ"),
        Utf8(u8"Џ"),
        Utf8(u8"ѐ"),
        Utf8(u8"ђ"),
        Utf8(u8"ª"),
        Utf8(u8"¬"),
        Utf8(u8"±"),
        Utf8(u8"Ґ"),
        Utf8(u8"—"),
        Utf8(u8"№"),
        Utf8(u8"€"),
        Utf8(u8"😀"),
        // No UTF-8: a lead and no continuation (D1 41 and D0 D1 give the
        // sums of Ё and ё), a continuation alone, an overlong form, FF.
        {0xD1, 'A'},
        {0xD0, 0xD1},
        {0xD0, 0xC0},
        {0xD1, 0x20},
        {0x80},
        {0xBF},
        {0xC0, 0xAF},
        {0xC2, 0x20},
        {0xFF},
    };
    for (std::size_t kind = 0; kind < KindsOfText().size(); ++kind) {
        const Bytes& text = KindsOfText()[kind];
        const Bytes cipher = OracleEncryptFromUtf8(text).output;
        for (std::size_t p = 0; p < kPieces.size(); ++p) {
            // Enciphered, the characters a piece has a Windows-1251 form
            // for; no UTF-8 stands for a byte that deciphers to 0x98.
            const auto enciphered = OracleEncryptFromUtf8(kPieces[p]);
            const Bytes cipherPiece =
                enciphered.stop == Utf8Stop::kInvalid ? Bytes{EncryptChar(0x98)} : enciphered.output;
            for (std::size_t lane = 0; lane <= 64 + 1; ++lane) {
                SCOPED_TRACE("text " + std::to_string(kind) + ", piece " + std::to_string(p) + " after " +
                             std::to_string(lane) + " bytes");
                const Bytes utf8 = Concat({Prefix(text, lane), kPieces[p], text});
                ASSERT_EQ(EncryptAgainstOracle(utf8), "");
                ASSERT_EQ(EncryptAgainstOracle(std::span(utf8).first(lane + 1)), "");
                const Bytes before(cipher.begin(),
                                   cipher.begin() + static_cast<std::ptrdiff_t>(std::min(lane, cipher.size())));
                ASSERT_EQ(DecryptAgainstOracle(Concat({before, cipherPiece, cipher})), "");
            }
        }
    }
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
