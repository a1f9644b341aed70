#pragma once
// What a byte says when it starts a UTF-8 character, read strictly (RFC
// 3629): how long the character is (0: no character starts so) and the range
// its second byte must lie in, which is narrower after E0, ED, F0 and F4 (no
// overlong forms, surrogates or characters above U+10FFFF). The one reading
// of a lead byte: the codec's (utf8_cipher.cpp) and the quoting of names for
// messages (cli/report/quoted_name.cpp) go by it.

#include <array>

namespace tarvilon {

struct Utf8Lead {
    unsigned char length;
    unsigned char secondLow, secondHigh;
};

constexpr std::array<Utf8Lead, 256> MakeUtf8Leads() {
    std::array<Utf8Lead, 256> leads{};
    for (int b = 0; b < 0x80; ++b) leads[b] = {1, 0, 0};
    for (int b = 0xC2; b <= 0xDF; ++b) leads[b] = {2, 0x80, 0xBF};
    for (int b = 0xE0; b <= 0xEF; ++b) leads[b] = {3, 0x80, 0xBF};
    for (int b = 0xF0; b <= 0xF4; ++b) leads[b] = {4, 0x80, 0xBF};
    leads[0xE0].secondLow = 0xA0;
    leads[0xED].secondHigh = 0x9F;
    leads[0xF0].secondLow = 0x90;
    leads[0xF4].secondHigh = 0x8F;
    return leads;
}
inline constexpr std::array<Utf8Lead, 256> kUtf8Leads = MakeUtf8Leads();

}  // namespace tarvilon
