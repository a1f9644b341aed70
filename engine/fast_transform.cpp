#include "engine/fast_transform.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/nibble_lookup_tables.h"
#include "engine/vector_target.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace tarvilon {
namespace {

void TransformScalar(const unsigned char* from, unsigned char* to, std::size_t size, TCipherDirection direction) {
    const CharMap& map = CipherMap(direction);
    for (std::size_t i = 0; i < size; ++i) to[i] = map[from[i]];
}

#if defined(__x86_64__)
#define TARVILON_HAVE_VECTOR_VARIANTS 1

// The same kernel text is compiled once per instruction set, so each copy needs its own namespace
// to keep the names apart.
TARVILON_BEGIN_TARGET("ssse3")
namespace ssse3 {
#include "engine/vector_ssse3.inc"
#include "engine/substitution_vector.inc"
#include "engine/fast_transform_kernel.inc"
}  // namespace ssse3
TARVILON_END_TARGET

TARVILON_BEGIN_TARGET("avx2")
namespace avx2 {
#include "engine/vector_avx2.inc"
#include "engine/substitution_vector.inc"
#include "engine/fast_transform_kernel.inc"
}  // namespace avx2
TARVILON_END_TARGET
#endif

}  // namespace

ProcessorFeatures ThisProcessorFeatures() {
    ProcessorFeatures features;
#ifdef TARVILON_HAVE_VECTOR_VARIANTS
    features.ssse3 = __builtin_cpu_supports("ssse3");
    features.avx2 = __builtin_cpu_supports("avx2");
#endif
    return features;
}

std::vector<FastTransformVariant> FastTransformVariantsFor(ProcessorFeatures features) {
    std::vector<FastTransformVariant> variants{{"scalar", TransformScalar}};
#ifdef TARVILON_HAVE_VECTOR_VARIANTS
    if (features.ssse3) variants.push_back({"ssse3", ssse3::Transform});
    if (features.avx2) variants.push_back({"avx2", avx2::Transform});
#else
    (void)features;
#endif
    return variants;
}

const FastTransformVariant& ChooseFastTransform(std::span<const FastTransformVariant> runnable) {
    return runnable.back();
}

std::span<const FastTransformVariant> FastTransformVariants() {
    static const std::vector<FastTransformVariant> variants = FastTransformVariantsFor(ThisProcessorFeatures());
    return variants;
}

const FastTransformVariant& FastTransformUsed() {
    static const FastTransformVariant& used = ChooseFastTransform(FastTransformVariants());
    return used;
}

void FastTransform(std::span<const unsigned char> from, std::span<unsigned char> to, TCipherDirection direction) {
    static const auto used = FastTransformUsed().transform;
    used(from.data(), to.data(), std::min(from.size(), to.size()), direction);
}

const char* FastTransformTarget() { return FastTransformUsed().name; }

}  // namespace tarvilon
