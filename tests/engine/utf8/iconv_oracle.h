#pragma once
// The --utf8 conversions done another way, as the independent oracle of the
// tests and the fuzzer: the C library's iconv for the character sets, the
// maps for the substitution.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "engine/utf8/utf8_cipher.h"

namespace tarvilon::test {

struct OracleStep {
    std::vector<unsigned char> output;
    Utf8Stop stop;
    std::size_t consumed;
    char32_t codePoint;  // for kUnmappable
};

// UTF-8 to CP1251 to the encipherment. A character iconv refuses is told
// apart as valid (kUnmappable) or not (kInvalid) by decoding it to UTF-32.
OracleStep OracleEncryptFromUtf8(std::span<const unsigned char> utf8);
// The decipherment, then CP1251 to UTF-8.
OracleStep OracleDecryptToUtf8(std::span<const unsigned char> cipher);

// Whether the bytes could begin a UTF-8 character that more bytes would
// complete, asked of iconv by completing them every way there is.
bool IconvCompletesACharacter(std::span<const unsigned char> start);

// Where the converter and the oracle disagree, in words; empty when they
// agree. glibc's iconv calls any cut-off sequence at the end incomplete when
// its first byte announces more bytes, even where no byte could follow (E0
// 80, F5); the converter calls those invalid, which is accepted when iconv
// itself completes no character from them.
std::string CompareWithOracle(const Utf8Step& step, std::span<const unsigned char> output, const OracleStep& oracle,
                              std::span<const unsigned char> input);

}  // namespace tarvilon::test
