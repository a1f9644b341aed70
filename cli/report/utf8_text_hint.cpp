#include "cli/report/utf8_text_hint.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "engine/utf8/utf8_cipher.h"

namespace tarvilon::cli {
namespace {

// The lead bytes of U+0400 to U+04FF, the Cyrillic block.
bool HasCyrillic(std::span<const unsigned char> utf8) {
    return std::any_of(utf8.begin(), utf8.end(), [](unsigned char b) { return b >= 0xD0 && b <= 0xD3; });
}

}  // namespace

bool LooksLikeUtf8Text(std::span<const unsigned char> start) {
    // As --utf8 reads it: a byte order mark where it starts is no character.
    if (start.size() >= std::size(kUtf8ByteOrderMark) &&
        std::equal(std::begin(kUtf8ByteOrderMark), std::end(kUtf8ByteOrderMark), start.begin()))
        start = start.subspan(std::size(kUtf8ByteOrderMark));
    // The conversion --utf8 makes reads UTF-8 strictly; where it converts the
    // whole start, the start is UTF-8.
    std::array<unsigned char, kUtf8TextLookedAt> converted;  // a byte a character at most
    const Utf8Step step = EncryptFromUtf8(start.first(std::min(start.size(), converted.size())), converted);
    const bool whole = step.stop == Utf8Stop::kDone || step.stop == Utf8Stop::kIncomplete;
    return whole && HasCyrillic(start.first(step.consumed));
}

}  // namespace tarvilon::cli
