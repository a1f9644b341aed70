#include "engine/utf8/utf8_cipher.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "engine/utf8/utf8_lead.h"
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
            table[b] = {2,
                        {static_cast<unsigned char>(0xC0 | c >> 6), static_cast<unsigned char>(0x80 | (c & 0x3F)), 0}};
        else
            table[b] = {3,
                        {static_cast<unsigned char>(0xE0 | c >> 12),
                         static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F)),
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
    const Utf8Lead lead = kUtf8Leads[first];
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

// --- A vector at a time (utf8_cipher_kernel.inc) ----------------------------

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
#include "engine/utf8/utf8_cipher_kernel.inc"
}  // namespace ssse3
TARVILON_END_TARGET

TARVILON_BEGIN_TARGET("avx2")
namespace avx2 {
#include "engine/vector_avx2.inc"
#include "engine/substitution_vector.inc"
#include "engine/utf8/utf8_cipher_kernel.inc"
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
