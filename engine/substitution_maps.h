#pragma once
// The substitution: the 33 lowercase Russian letters, the full stop, the comma
// and the space (Windows-1251) are paired one to one with "A"-"Z" and "0"-"9".
// Every other byte maps to itself. The pairing is the file format: changing it
// makes every stored file unreadable.
//
//   а..щ (0xE0..0xF9) -> A..Z     ъ..я (0xFA..0xFF) -> 0..5
//   ё (0xB8) -> 6    . -> 7    , -> 8    space -> 9
//
// The contiguous ranges are deliberate: they let a vector loop do the mapping
// with a few table lookups (nibble_lookup_tables.h).

#include <array>
#include <cstddef>

namespace tarvilon {

enum class TCipherDirection : unsigned char { cdEncrypt, cdDecrypt };

using CharMap = std::array<unsigned char, 256>;

namespace maps_detail {

struct Pair {
    unsigned char source;
    unsigned char target;
};

constexpr std::size_t kPairCount = 36;

constexpr std::array<Pair, kPairCount> MakePairs() {
    std::array<Pair, kPairCount> pairs{};
    std::size_t i = 0;
    for (int letter = 0xE0; letter <= 0xF9; ++letter)  // а..щ
        pairs[i++] = {static_cast<unsigned char>(letter), static_cast<unsigned char>('A' + (letter - 0xE0))};
    for (int letter = 0xFA; letter <= 0xFF; ++letter)  // ъ..я
        pairs[i++] = {static_cast<unsigned char>(letter), static_cast<unsigned char>('0' + (letter - 0xFA))};
    pairs[i++] = {0xB8, '6'};  // ё
    pairs[i++] = {'.', '7'};
    pairs[i++] = {',', '8'};
    pairs[i++] = {' ', '9'};
    return pairs;
}

constexpr std::array<Pair, kPairCount> kPairs = MakePairs();

constexpr CharMap Identity() {
    CharMap map{};
    for (std::size_t b = 0; b < map.size(); ++b) map[b] = static_cast<unsigned char>(b);
    return map;
}

constexpr CharMap MakeForward() {
    CharMap map = Identity();
    for (const Pair& pair : kPairs) map[pair.source] = pair.target;
    return map;
}

// The inverse is derived from the forward table, so the two cannot disagree.
constexpr CharMap Invert(const CharMap& forward) {
    CharMap inverse = Identity();
    for (std::size_t b = 0; b < forward.size(); ++b)
        if (forward[b] != b) inverse[forward[b]] = static_cast<unsigned char>(b);
    return inverse;
}

constexpr bool IsSource(int b) { return (b >= 0xE0 && b <= 0xFF) || b == 0xB8 || b == '.' || b == ',' || b == ' '; }
constexpr bool IsTarget(int b) { return (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9'); }

// Each source byte goes to a target byte, no target is used twice, and every
// byte outside the source alphabet is left alone.
constexpr bool IsBijectionOntoTargets(const CharMap& forward) {
    std::array<bool, 256> used{};
    for (int b = 0; b < 256; ++b) {
        const int image = forward[b];
        if (!IsSource(b)) {
            if (image != b) return false;
            continue;
        }
        if (!IsTarget(image) || used[image]) return false;
        used[image] = true;
    }
    for (int b = 0; b < 256; ++b)
        if (IsTarget(b) && !used[b]) return false;
    return true;
}

constexpr bool AreInverse(const CharMap& forward, const CharMap& inverse) {
    for (int b = 0; b < 256; ++b) {
        if (IsSource(b) && inverse[forward[b]] != b) return false;
        if (!IsTarget(b) && inverse[b] != b) return false;
    }
    return true;
}

}  // namespace maps_detail

inline constexpr CharMap kEncryptMap = maps_detail::MakeForward();
inline constexpr CharMap kDecryptMap = maps_detail::Invert(kEncryptMap);

static_assert(maps_detail::IsBijectionOntoTargets(kEncryptMap),
              "the pairing must map the 36 source characters one to one onto A-Z and 0-9");
static_assert(maps_detail::AreInverse(kEncryptMap, kDecryptMap),
              "decryption must undo encryption and leave every non-target byte alone");

constexpr unsigned char EncryptChar(unsigned char c) { return kEncryptMap[c]; }
constexpr unsigned char DecryptChar(unsigned char c) { return kDecryptMap[c]; }

// The map a transfer applies in the given direction.
constexpr const CharMap& CipherMap(TCipherDirection direction) {
    return direction == TCipherDirection::cdEncrypt ? kEncryptMap : kDecryptMap;
}

}  // namespace tarvilon
