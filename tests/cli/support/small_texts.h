#pragma once
// The small texts the command line's tests run on: a phrase in Windows-1251,
// its UTF-8 form and its cipher, and an earlier output that a failed run
// must leave as it was.

#include <cstddef>
#include <string>

#include "tests/support/temp_dir.h"

namespace tarvilon::test {

inline const Bytes kPlain = ToBytes("\xEF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0.");  // "привет, мир."
inline const Bytes kPlainUtf8 = ToBytes("\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80.");
inline const Bytes kCipher = ToBytes("PQICFS89MIQ7");
inline const Bytes kPrevious = ToBytes("previous output");

// The letter of the fixtures (tests/cli/fixtures), as UTF-8, as
// Windows-1251 and enciphered: the names of the three files.
#ifdef TARVILON_CLI_FIXTURES
inline const std::string kLetterUtf8 = std::string(TARVILON_CLI_FIXTURES) + "/letter-utf8.txt";
inline const std::string kLetter1251 = std::string(TARVILON_CLI_FIXTURES) + "/letter-1251.txt";
inline const std::string kLetterCipher = std::string(TARVILON_CLI_FIXTURES) + "/letter-1251.enc";
#endif

// `unit` `times` over.
inline Bytes Repeated(const Bytes& unit, std::size_t times) {
    Bytes out;
    out.reserve(unit.size() * times);
    while (times-- > 0) out.insert(out.end(), unit.begin(), unit.end());
    return out;
}

}  // namespace tarvilon::test
