#include "engine/utf8/utf8_cipher.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/utf8/windows1251.h"
#include "engine/nibble_lookup_tables.h"
#include "engine/substitution_maps.h"
#include "engine/vector_target.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace tarvilon {
namespace {

// --- The tables ---------------------------------------------------------

// What a byte says when it starts a UTF-8 character: how long the character
// is (0: no character starts so) and the range its second byte must lie in,
// which is narrower after E0, ED, F0 and F4 (no overlong forms, surrogates or
// characters above U+10FFFF).
struct Lead {
    unsigned char length;
    unsigned char secondLow, secondHigh;
};

constexpr std::array<Lead, 256> MakeLeads() {
    std::array<Lead, 256> leads{};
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
constexpr std::array<Lead, 256> kLeads = MakeLeads();

// The UTF-8 of the decipherment of each byte; length 0 for the bytes that
// decipher to the unassigned 0x98.
struct Utf8Bytes {
    unsigned char length;
    unsigned char bytes[3];
};

constexpr std::array<Utf8Bytes, 256> MakeDecryptToUtf8() {
    std::array<Utf8Bytes, 256> table{};
    for (int b = 0; b < 256; ++b) {
        const unsigned char plain = kDecryptMap[b];
        const char32_t c = windows1251::ToUnicode(plain);
        if (plain < 0x80)
            table[b] = {1, {plain, 0, 0}};
        else if (c == 0)
            table[b] = {0, {0, 0, 0}};
        else if (c < 0x800)
            table[b] = {2, {static_cast<unsigned char>(0xC0 | c >> 6), static_cast<unsigned char>(0x80 | (c & 0x3F)), 0}};
        else
            table[b] = {3,
                        {static_cast<unsigned char>(0xE0 | c >> 12), static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F)),
                         static_cast<unsigned char>(0x80 | (c & 0x3F))}};
    }
    return table;
}
constexpr std::array<Utf8Bytes, 256> kDecryptToUtf8 = MakeDecryptToUtf8();

// --- One character at a time ----------------------------------------------

struct Cursor {
    std::span<const unsigned char> in;
    std::span<unsigned char> out;
    std::size_t i = 0;  // next input byte
    std::size_t o = 0;  // next output byte

    Utf8Step Stop(Utf8Stop why, char32_t codePoint = 0) const { return {i, o, why, codePoint}; }
};

// Converts the character at c.i and moves past it; kDone when it did.
inline Utf8Stop EncryptOneFromUtf8(Cursor& c, char32_t& codePoint) {
    // A full output stops before the character is looked at: with a count,
    // only the characters used are checked.
    if (c.o == c.out.size()) return Utf8Stop::kOutputFull;
    const unsigned char first = c.in[c.i];
    const Lead lead = kLeads[first];
    if (lead.length == 1) {
        c.out[c.o++] = kEncryptMap[first];
        ++c.i;
        return Utf8Stop::kDone;
    }
    if (lead.length == 0) return Utf8Stop::kInvalid;
    char32_t cp = first & (0x7F >> lead.length);
    for (std::size_t k = 1; k < lead.length; ++k) {
        if (c.i + k == c.in.size()) return Utf8Stop::kIncomplete;
        const unsigned char next = c.in[c.i + k];
        const unsigned char low = k == 1 ? lead.secondLow : 0x80, high = k == 1 ? lead.secondHigh : 0xBF;
        if (next < low || next > high) return Utf8Stop::kInvalid;
        cp = cp << 6 | (next & 0x3F);
    }
    const int b = windows1251::FromUnicode(cp);
    if (b < 0) {
        codePoint = cp;
        return Utf8Stop::kUnmappable;
    }
    c.out[c.o++] = kEncryptMap[b];
    c.i += lead.length;
    return Utf8Stop::kDone;
}

inline Utf8Stop DecryptOneToUtf8(Cursor& c) {
    if (c.o == c.out.size()) return Utf8Stop::kOutputFull;
    const Utf8Bytes& utf8 = kDecryptToUtf8[c.in[c.i]];
    if (utf8.length == 0) return Utf8Stop::kUnassigned;
    if (c.out.size() - c.o < utf8.length) return Utf8Stop::kOutputFull;
    for (std::size_t k = 0; k < utf8.length; ++k) c.out[c.o++] = utf8.bytes[k];
    ++c.i;
    return Utf8Stop::kDone;
}

// Converts characters until the input reaches `until` (or ends).
inline std::optional<Utf8Step> EncryptFromUtf8Until(Cursor& c, std::size_t until) {
    while (c.i < until) {
        char32_t codePoint = 0;
        const Utf8Stop stop = EncryptOneFromUtf8(c, codePoint);
        if (stop != Utf8Stop::kDone) return c.Stop(stop, codePoint);
    }
    return std::nullopt;
}

inline std::optional<Utf8Step> DecryptToUtf8Until(Cursor& c, std::size_t until) {
    while (c.i < until) {
        const Utf8Stop stop = DecryptOneToUtf8(c);
        if (stop != Utf8Stop::kDone) return c.Stop(stop);
    }
    return std::nullopt;
}

Utf8Step EncryptFromUtf8Scalar(std::span<const unsigned char> utf8, std::span<unsigned char> cipher) {
    Cursor c{utf8, cipher};
    if (const auto stop = EncryptFromUtf8Until(c, utf8.size())) return *stop;
    return c.Stop(Utf8Stop::kDone);
}

Utf8Step DecryptToUtf8Scalar(std::span<const unsigned char> cipher, std::span<unsigned char> utf8) {
    Cursor c{cipher, utf8};
    if (const auto stop = DecryptToUtf8Until(c, cipher.size())) return *stop;
    return c.Stop(Utf8Stop::kDone);
}

// --- Sixteen bytes at a time ------------------------------------------------

// For a mask of kept lanes of eight, their indices in order (the rest
// zeroed), and how many there are: PSHUFB then packs the kept lanes.
struct Packing {
    std::array<std::array<unsigned char, 8>, 256> indices;
    std::array<unsigned char, 256> counts;
};

constexpr Packing MakePacking() {
    Packing p{};
    for (int mask = 0; mask < 256; ++mask) {
        int n = 0;
        for (int lane = 0; lane < 8; ++lane)
            if (mask >> lane & 1) p.indices[mask][n++] = static_cast<unsigned char>(lane);
        for (int k = n; k < 8; ++k) p.indices[mask][k] = 0x80;
        p.counts[mask] = static_cast<unsigned char>(n);
    }
    return p;
}
constexpr Packing kPacking = MakePacking();

// For a mask of eight lanes that become two bytes (the others one), the
// PSHUFB indices that spread [first bytes of the eight lanes, second bytes of
// the eight lanes] into the UTF-8 sequence.
constexpr std::array<std::array<unsigned char, 16>, 256> MakeSpreading() {
    std::array<std::array<unsigned char, 16>, 256> table{};
    for (int mask = 0; mask < 256; ++mask) {
        int n = 0;
        for (int lane = 0; lane < 8; ++lane) {
            table[mask][n++] = static_cast<unsigned char>(lane);
            if (mask >> lane & 1) table[mask][n++] = static_cast<unsigned char>(8 + lane);
        }
        for (int k = n; k < 16; ++k) table[mask][k] = 0x80;
    }
    return table;
}
constexpr std::array<std::array<unsigned char, 16>, 256> kSpreading = MakeSpreading();

#if defined(__x86_64__)
#define TARVILON_HAVE_VECTOR_VARIANTS 1

TARVILON_BEGIN_TARGET("ssse3")
namespace ssse3 {
#include "engine/vector_ssse3.inc"
#include "engine/substitution_vector.inc"

inline __m128i Bytes(unsigned char b) { return _mm_set1_epi8(static_cast<char>(b)); }

template <TCipherDirection kDirection>
inline __m128i Map(__m128i v, const VectorTables& tables) {
    return reinterpret_cast<__m128i>(MapVector<kDirection>(reinterpret_cast<Vec>(v), tables));
}

// Sixteen bytes of input, ASCII, the letters А..я, Ё, ё (D0 xx, D1 xx) and
// the quotes « » (C2 AB, C2 BB), give their enciphered bytes; any other
// character goes through the tables.
Utf8Step EncryptFromUtf8(std::span<const unsigned char> utf8, std::span<unsigned char> cipher) {
    Cursor c{utf8, cipher};
    const VectorTables tables = LoadTables(kEncryptTables);
    // A block reads one byte past its sixteen (the second byte of a letter
    // that starts in the last lane) and writes up to sixteen.
    // Blocks are read from `base`: c.i, or one byte before it when the last
    // block ended with the first byte of a letter (`carried`), so that the
    // next block's address never waits for this one's result.
    std::size_t base = c.i;
    int carried = 0;
    while (base + 17 <= utf8.size() && c.o + 16 <= cipher.size()) {
        const unsigned char* at = utf8.data() + base;
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const int high = _mm_movemask_epi8(v);
        if (high == 0) {  // not after a letter either: its second byte is high
            _mm_storeu_si128(reinterpret_cast<__m128i*>(cipher.data() + c.o), Map<TCipherDirection::cdEncrypt>(v, tables));
            base += 16;
            c.o += 16;
            continue;
        }
        // In each lane, the byte after it, as the second byte of a letter.
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
        const __m128i lead = _mm_cmpeq_epi8(_mm_and_si128(v, Bytes(0xFE)), Bytes(0xD0));
        const __m128i continues = _mm_cmpeq_epi8(_mm_and_si128(next, Bytes(0xC0)), Bytes(0x80));
        // The code point less U+0400: six bits of the second byte, 0x40 more after D1.
        const __m128i t = _mm_or_si128(_mm_and_si128(next, Bytes(0x3F)), _mm_slli_epi16(_mm_and_si128(v, Bytes(1)), 6));
        const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(t, Bytes(0x0F)), _mm_cmpgt_epi8(Bytes(0x50), t));
        const __m128i capitalYo = _mm_cmpeq_epi8(t, Bytes(0x01)), smallYo = _mm_cmpeq_epi8(t, Bytes(0x51));
        // « and » (C2 AB, C2 BB) are AB and BB in Windows-1251 too.
        const __m128i guillemet = _mm_and_si128(_mm_cmpeq_epi8(v, Bytes(0xC2)),
                                                _mm_cmpeq_epi8(_mm_or_si128(next, Bytes(0x10)), Bytes(0xBB)));
        const __m128i pair = _mm_or_si128(_mm_and_si128(_mm_and_si128(lead, continues),
                                                        _mm_or_si128(letter, _mm_or_si128(capitalYo, smallYo))),
                                          guillemet);
        const int pairs = _mm_movemask_epi8(pair);
        // Every byte from 0x80 up must be the first or the second of a
        // pair; the lanes before the first that is not are done here, that
        // character by the tables.
        const int seconds = (pairs << 1 | carried) & 0xFFFF;
        const int others = high & ~(pairs | seconds);
        const int lanes = others != 0 ? __builtin_ctz(static_cast<unsigned>(others)) : 16;
        // А..я is U+0410 + (byte - 0xC0); Ё (t 0x01) is 0xA8, ё (t 0x51) 0xB8.
        __m128i letters = _mm_add_epi8(t, Bytes(0xB0));
        letters = _mm_sub_epi8(letters, _mm_and_si128(capitalYo, Bytes(0x09)));
        letters = _mm_sub_epi8(letters, _mm_and_si128(smallYo, Bytes(0x49)));
        letters = _mm_or_si128(_mm_and_si128(guillemet, next), _mm_andnot_si128(guillemet, letters));
        const __m128i plain = _mm_or_si128(_mm_and_si128(pair, letters), _mm_andnot_si128(pair, v));
        const __m128i enciphered = Map<TCipherDirection::cdEncrypt>(plain, tables);
        // Keep those lanes but the second bytes of the pairs.
        const int keep = ~seconds & ((1 << lanes) - 1);
        const int low = keep & 0xFF, highHalf = keep >> 8;
        const __m128i indices = _mm_add_epi8(
            _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(kPacking.indices[low].data())),
                               _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kPacking.indices[highHalf].data()))),
            _mm_set_epi64x(0x0808080808080808, 0));
        const __m128i packed = _mm_shuffle_epi8(enciphered, indices);
        unsigned char* out = cipher.data() + c.o;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), packed);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + kPacking.counts[low]), _mm_unpackhi_epi64(packed, packed));
        c.o += kPacking.counts[low] + kPacking.counts[highHalf];
        if (others == 0) {
            carried = pairs >> 15;
            base += 16;
            continue;
        }
        c.i = base + static_cast<std::size_t>(lanes);
        char32_t codePoint = 0;
        const Utf8Stop stop = EncryptOneFromUtf8(c, codePoint);
        if (stop != Utf8Stop::kDone) return c.Stop(stop, codePoint);
        base = c.i;
        carried = 0;
    }
    c.i = base + static_cast<std::size_t>(carried);
    if (const auto stop = EncryptFromUtf8Until(c, utf8.size())) return *stop;
    return c.Stop(Utf8Stop::kDone);
}

// Sixteen enciphered bytes whose decipherment is ASCII or А..я, Ё, ё give
// their UTF-8; a block with any other byte goes through the tables.
Utf8Step DecryptToUtf8(std::span<const unsigned char> cipher, std::span<unsigned char> utf8) {
    Cursor c{cipher, utf8};
    const VectorTables tables = LoadTables(kDecryptTables);
    // A block writes up to 32 bytes.
    while (c.i + 16 <= cipher.size() && c.o + 32 <= utf8.size()) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cipher.data() + c.i));
        const __m128i plain = Map<TCipherDirection::cdDecrypt>(v, tables);
        unsigned char* out = utf8.data() + c.o;
        const int high = _mm_movemask_epi8(plain);
        if (high == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), plain);
            c.i += 16;
            c.o += 16;
            continue;
        }
        const __m128i isHigh = _mm_cmpgt_epi8(_mm_setzero_si128(), plain);
        const __m128i letter = _mm_and_si128(isHigh, _mm_cmpgt_epi8(plain, Bytes(0xBF)));       // C0..FF
        const __m128i lastSixteen = _mm_and_si128(isHigh, _mm_cmpgt_epi8(plain, Bytes(0xEF)));  // F0..FF
        const __m128i capitalYo = _mm_cmpeq_epi8(plain, Bytes(0xA8)), smallYo = _mm_cmpeq_epi8(plain, Bytes(0xB8));
        const __m128i yo = _mm_or_si128(capitalYo, smallYo);
        // The lanes before the first byte that deciphers to anything else
        // are done here, that byte by the tables.
        const int others = high & ~_mm_movemask_epi8(_mm_or_si128(letter, yo));
        const int lanes = others != 0 ? __builtin_ctz(static_cast<unsigned>(others)) : 16;
        // C0..EF are D0 90..D0 BF, F0..FF are D1 80..D1 8F, A8 is D0 81, B8 D1 91.
        const __m128i first = _mm_sub_epi8(Bytes(0xD0), _mm_or_si128(lastSixteen, smallYo));
        __m128i second = _mm_sub_epi8(plain, Bytes(0x30));
        second = _mm_sub_epi8(second, _mm_and_si128(lastSixteen, Bytes(0x40)));
        second = _mm_add_epi8(second, _mm_and_si128(yo, Bytes(0x09)));
        const __m128i firsts = _mm_or_si128(_mm_and_si128(isHigh, first), _mm_andnot_si128(isHigh, plain));
        const int low = high & 0xFF, highHalf = high >> 8;
        const __m128i lowLanes = _mm_shuffle_epi8(
            _mm_unpacklo_epi64(firsts, second), _mm_loadu_si128(reinterpret_cast<const __m128i*>(kSpreading[low].data())));
        const __m128i highLanes =
            _mm_shuffle_epi8(_mm_unpackhi_epi64(firsts, second),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(kSpreading[highHalf].data())));
        // Lanes from the first other byte on give bytes past the count,
        // which later blocks overwrite.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), lowLanes);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8 + kPacking.counts[low]), highLanes);
        const int done = (1 << lanes) - 1;
        c.o += static_cast<std::size_t>(lanes) + kPacking.counts[high & done & 0xFF] + kPacking.counts[(high & done) >> 8];
        c.i += static_cast<std::size_t>(lanes);
        if (others == 0) continue;
        const Utf8Stop stop = DecryptOneToUtf8(c);
        if (stop != Utf8Stop::kDone) return c.Stop(stop);
    }
    if (const auto stop = DecryptToUtf8Until(c, cipher.size())) return *stop;
    return c.Stop(Utf8Stop::kDone);
}

}  // namespace ssse3
TARVILON_END_TARGET

TARVILON_BEGIN_TARGET("avx2")
namespace avx2 {
#include "engine/vector_avx2.inc"
#include "engine/substitution_vector.inc"

inline __m256i Bytes(unsigned char b) { return _mm256_set1_epi8(static_cast<char>(b)); }

template <TCipherDirection kDirection>
inline __m256i Map(__m256i v, const VectorTables& tables) {
    return reinterpret_cast<__m256i>(MapVector<kDirection>(reinterpret_cast<Vec>(v), tables));
}

inline __m128i Load8(const std::array<unsigned char, 8>& bytes) {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes.data()));
}
inline __m128i Load16(const std::array<unsigned char, 16>& bytes) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data()));
}
inline void Store8(unsigned char* at, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(at), v); }
inline void Store16(unsigned char* at, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(at), v); }

// The lanes below `lanes` of 32.
inline std::uint32_t LanesBelow(int lanes) { return lanes == 32 ? ~0u : (1u << lanes) - 1; }

// As the SSSE3 variant, 32 bytes at a time; the packing goes by eight
// lanes, as PSHUFB works within each 16-byte half.
Utf8Step EncryptFromUtf8(std::span<const unsigned char> utf8, std::span<unsigned char> cipher) {
    Cursor c{utf8, cipher};
    const VectorTables tables = LoadTables(kEncryptTables);
    // Blocks are read from `base`: c.i, or one byte before it when the last
    // block ended with the first byte of a letter (`carried`), so that the
    // next block's address never waits for this one's result.
    std::size_t base = c.i;
    std::uint32_t carried = 0;
    while (base + 33 <= utf8.size() && c.o + 32 <= cipher.size()) {
        const unsigned char* at = utf8.data() + base;
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        const auto high = static_cast<std::uint32_t>(_mm256_movemask_epi8(v));
        if (high == 0) {  // not after a letter either: its second byte is high
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(cipher.data() + c.o),
                                Map<TCipherDirection::cdEncrypt>(v, tables));
            base += 32;
            c.o += 32;
            continue;
        }
        const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 1));
        const __m256i lead = _mm256_cmpeq_epi8(_mm256_and_si256(v, Bytes(0xFE)), Bytes(0xD0));
        const __m256i continues = _mm256_cmpeq_epi8(_mm256_and_si256(next, Bytes(0xC0)), Bytes(0x80));
        // The second byte plus 0x30 after D0, 0x70 after D1: А..я land on
        // C0..FF; Ё (D0 81) on B1 and ё (D1 91) on 01, no other pair there.
        const __m256i afterD1 = _mm256_and_si256(_mm256_slli_epi16(v, 6), Bytes(0x40));
        const __m256i letters = _mm256_add_epi8(_mm256_add_epi8(next, Bytes(0x30)), afterD1);
        const __m256i letter = _mm256_cmpeq_epi8(_mm256_max_epu8(letters, Bytes(0xC0)), letters);
        const __m256i capitalYo = _mm256_cmpeq_epi8(letters, Bytes(0xB1));
        const __m256i smallYo = _mm256_cmpeq_epi8(letters, Bytes(0x01));
        // « and » (C2 AB, C2 BB) are AB and BB in Windows-1251 too.
        const __m256i guillemet = _mm256_and_si256(_mm256_cmpeq_epi8(v, Bytes(0xC2)),
                                                   _mm256_cmpeq_epi8(_mm256_or_si256(next, Bytes(0x10)), Bytes(0xBB)));
        const __m256i pair =
            _mm256_or_si256(_mm256_and_si256(_mm256_and_si256(lead, continues),
                                             _mm256_or_si256(letter, _mm256_or_si256(capitalYo, smallYo))),
                            guillemet);
        const auto pairs = static_cast<std::uint32_t>(_mm256_movemask_epi8(pair));
        const std::uint32_t seconds = pairs << 1 | carried;
        const std::uint32_t others = high & ~(pairs | seconds);
        const int lanes = others != 0 ? __builtin_ctz(others) : 32;
        __m256i plain = _mm256_sub_epi8(letters, _mm256_and_si256(capitalYo, Bytes(0x09)));
        plain = _mm256_add_epi8(plain, _mm256_and_si256(smallYo, Bytes(0xB7)));
        plain = _mm256_blendv_epi8(plain, next, guillemet);
        plain = _mm256_blendv_epi8(v, plain, pair);
        const __m256i enciphered = Map<TCipherDirection::cdEncrypt>(plain, tables);
        const std::uint32_t keep = ~seconds & LanesBelow(lanes);
        const unsigned k0 = keep & 0xFF, k1 = keep >> 8 & 0xFF, k2 = keep >> 16 & 0xFF, k3 = keep >> 24;
        const __m128i offsets = _mm_set_epi64x(0x0808080808080808, 0);
        const __m256i indices = _mm256_set_m128i(
            _mm_add_epi8(_mm_unpacklo_epi64(Load8(kPacking.indices[k2]), Load8(kPacking.indices[k3])), offsets),
            _mm_add_epi8(_mm_unpacklo_epi64(Load8(kPacking.indices[k0]), Load8(kPacking.indices[k1])), offsets));
        const __m256i packed = _mm256_shuffle_epi8(enciphered, indices);
        const __m128i low = _mm256_castsi256_si128(packed), highHalf = _mm256_extracti128_si256(packed, 1);
        unsigned char* out = cipher.data() + c.o;
        Store8(out, low);
        out += kPacking.counts[k0];
        Store8(out, _mm_unpackhi_epi64(low, low));
        out += kPacking.counts[k1];
        Store8(out, highHalf);
        out += kPacking.counts[k2];
        Store8(out, _mm_unpackhi_epi64(highHalf, highHalf));
        c.o += static_cast<std::size_t>(out - (cipher.data() + c.o)) + kPacking.counts[k3];
        if (others == 0) {
            carried = pairs >> 31;
            base += 32;
            continue;
        }
        c.i = base + static_cast<std::size_t>(lanes);
        char32_t codePoint = 0;
        const Utf8Stop stop = EncryptOneFromUtf8(c, codePoint);
        if (stop != Utf8Stop::kDone) return c.Stop(stop, codePoint);
        base = c.i;
        carried = 0;
    }
    c.i = base + carried;
    if (const auto stop = EncryptFromUtf8Until(c, utf8.size())) return *stop;
    return c.Stop(Utf8Stop::kDone);
}

Utf8Step DecryptToUtf8(std::span<const unsigned char> cipher, std::span<unsigned char> utf8) {
    Cursor c{cipher, utf8};
    const VectorTables tables = LoadTables(kDecryptTables);
    while (c.i + 32 <= cipher.size() && c.o + 64 <= utf8.size()) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cipher.data() + c.i));
        const __m256i plain = Map<TCipherDirection::cdDecrypt>(v, tables);
        unsigned char* out = utf8.data() + c.o;
        const auto high = static_cast<std::uint32_t>(_mm256_movemask_epi8(plain));
        if (high == 0) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), plain);
            c.i += 32;
            c.o += 32;
            continue;
        }
        const __m256i isHigh = _mm256_cmpgt_epi8(_mm256_setzero_si256(), plain);
        const __m256i letter = _mm256_and_si256(isHigh, _mm256_cmpgt_epi8(plain, Bytes(0xBF)));
        const __m256i lastSixteen = _mm256_and_si256(isHigh, _mm256_cmpgt_epi8(plain, Bytes(0xEF)));
        const __m256i smallYo = _mm256_cmpeq_epi8(plain, Bytes(0xB8));
        const __m256i yo = _mm256_or_si256(_mm256_cmpeq_epi8(plain, Bytes(0xA8)), smallYo);
        const std::uint32_t others = high & ~static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(letter, yo)));
        const int lanes = others != 0 ? __builtin_ctz(others) : 32;
        const __m256i first = _mm256_sub_epi8(Bytes(0xD0), _mm256_or_si256(lastSixteen, smallYo));
        __m256i second = _mm256_sub_epi8(plain, Bytes(0x30));
        second = _mm256_sub_epi8(second, _mm256_and_si256(lastSixteen, Bytes(0x40)));
        second = _mm256_add_epi8(second, _mm256_and_si256(yo, Bytes(0x09)));
        const __m256i firsts = _mm256_blendv_epi8(plain, first, isHigh);
        // Lanes 0-7 and 16-23, then 8-15 and 24-31, each beside its second bytes.
        const __m256i even = _mm256_unpacklo_epi64(firsts, second), odd = _mm256_unpackhi_epi64(firsts, second);
        const unsigned m0 = high & 0xFF, m1 = high >> 8 & 0xFF, m2 = high >> 16 & 0xFF, m3 = high >> 24;
        const __m256i spreadEven =
            _mm256_shuffle_epi8(even, _mm256_set_m128i(Load16(kSpreading[m2]), Load16(kSpreading[m0])));
        const __m256i spreadOdd =
            _mm256_shuffle_epi8(odd, _mm256_set_m128i(Load16(kSpreading[m3]), Load16(kSpreading[m1])));
        // Lanes from the first other byte on give bytes past the count,
        // which later blocks overwrite.
        Store16(out, _mm256_castsi256_si128(spreadEven));
        out += 8 + kPacking.counts[m0];
        Store16(out, _mm256_castsi256_si128(spreadOdd));
        out += 8 + kPacking.counts[m1];
        Store16(out, _mm256_extracti128_si256(spreadEven, 1));
        out += 8 + kPacking.counts[m2];
        Store16(out, _mm256_extracti128_si256(spreadOdd, 1));
        const std::uint32_t done = high & LanesBelow(lanes);
        c.o += static_cast<std::size_t>(lanes + __builtin_popcount(done));
        c.i += static_cast<std::size_t>(lanes);
        if (others == 0) continue;
        const Utf8Stop stop = DecryptOneToUtf8(c);
        if (stop != Utf8Stop::kDone) return c.Stop(stop);
    }
    if (const auto stop = DecryptToUtf8Until(c, cipher.size())) return *stop;
    return c.Stop(Utf8Stop::kDone);
}

}  // namespace avx2
TARVILON_END_TARGET
#endif

std::vector<Utf8CipherVariant> DetectVariants() {
    std::vector<Utf8CipherVariant> variants{{"scalar", EncryptFromUtf8Scalar, DecryptToUtf8Scalar}};
#ifdef TARVILON_HAVE_VECTOR_VARIANTS
    if (__builtin_cpu_supports("ssse3")) variants.push_back({"ssse3", ssse3::EncryptFromUtf8, ssse3::DecryptToUtf8});
    if (__builtin_cpu_supports("avx2")) variants.push_back({"avx2", avx2::EncryptFromUtf8, avx2::DecryptToUtf8});
#endif
    return variants;
}

}  // namespace

std::span<const Utf8CipherVariant> Utf8CipherVariants() {
    static const std::vector<Utf8CipherVariant> variants = DetectVariants();
    return variants;
}

Utf8Step EncryptFromUtf8(std::span<const unsigned char> utf8, std::span<unsigned char> cipher) {
    static const auto best = Utf8CipherVariants().back().encryptFromUtf8;
    return best(utf8, cipher);
}

Utf8Step DecryptToUtf8(std::span<const unsigned char> cipher, std::span<unsigned char> utf8) {
    static const auto best = Utf8CipherVariants().back().decryptToUtf8;
    return best(cipher, utf8);
}

}  // namespace tarvilon
