#include "engine/fast_transform.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace tarvilon {
namespace {

// The vector code hard-codes the layout of the pairing; this check ties it to
// the maps, so a change to the pairing cannot leave it behind.
constexpr bool PairingHasTheLayoutTheVectorsAssume() {
    for (int i = 0; i < 26; ++i)
        if (kEncryptMap[0xE0 + i] != 'A' + i) return false;
    for (int i = 0; i < 6; ++i)
        if (kEncryptMap[0xFA + i] != '0' + i) return false;
    return kEncryptMap[0xB8] == '6' && kEncryptMap['.'] == '7' && kEncryptMap[','] == '8' &&
           kEncryptMap[' '] == '9';
}
static_assert(PairingHasTheLayoutTheVectorsAssume());

void TransformScalar(const unsigned char* from, unsigned char* to, std::size_t size, TCipherDirection direction) {
    const CharMap& map = CipherMap(direction);
    for (std::size_t i = 0; i < size; ++i) to[i] = map[from[i]];
}

namespace vector16 {
typedef unsigned char Vec __attribute__((vector_size(16)));
// Plain SSE2 (the x86-64 baseline) has no byte shuffle; the table is small
// enough to select from with compares.
inline Vec NibbleLookup(Vec table, Vec nibbles) {
    Vec out{};
    for (unsigned char n = 0; n < 16; ++n)
        if (table[n] != 0) out |= reinterpret_cast<Vec>(nibbles == n) & table[n];
    return out;
}
#include "engine/fast_transform_kernel.inc"
}  // namespace vector16

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define TARVILON_HAVE_AVX2_VARIANT 1
#pragma GCC push_options
#pragma GCC target("avx2")
namespace avx2 {
typedef unsigned char Vec __attribute__((vector_size(32)));
// VPSHUFB looks up within each 16-byte half; the tables are repeated in both.
inline Vec NibbleLookup(Vec table, Vec nibbles) {
    return reinterpret_cast<Vec>(_mm256_shuffle_epi8(reinterpret_cast<__m256i>(table), reinterpret_cast<__m256i>(nibbles)));
}
#include "engine/fast_transform_kernel.inc"
}  // namespace avx2
#pragma GCC pop_options
#endif

std::vector<FastTransformVariant> DetectVariants() {
    std::vector<FastTransformVariant> variants{{"scalar", TransformScalar}, {"vector16", vector16::Transform}};
#ifdef TARVILON_HAVE_AVX2_VARIANT
    if (__builtin_cpu_supports("avx2")) variants.push_back({"avx2", avx2::Transform});
#endif
    return variants;
}

}  // namespace

std::span<const FastTransformVariant> FastTransformVariants() {
    static const std::vector<FastTransformVariant> variants = DetectVariants();
    return variants;
}

void FastTransform(std::span<const unsigned char> from, std::span<unsigned char> to, TCipherDirection direction) {
    static const auto best = FastTransformVariants().back().transform;
    best(from.data(), to.data(), std::min(from.size(), to.size()), direction);
}

void FastTransform(std::span<unsigned char> buffer, TCipherDirection direction) {
    FastTransform(buffer, buffer, direction);
}

const char* FastTransformTarget() { return FastTransformVariants().back().name; }

}  // namespace tarvilon
