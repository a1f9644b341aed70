#pragma once
// The substitution applied to a whole buffer at once, for files far larger
// than the window's block. Gives exactly CipherMap(direction)[b] for every byte
// b; the window's block transfer keeps the per-character maps.
//
// A vector of bytes is mapped with three byte-shuffle lookups
// (nibble_lookup_tables.h) and a handful of cheap operations. The code is
// written once with the compiler's vector extensions and built, on x86-64,
// for SSSE3 (16 bytes) and AVX2 (32 bytes); the widest the processor runs is
// taken at run time. Elsewhere, and on x86-64 processors without SSSE3, the
// plain table loop does it. (Google Highway would give more instruction sets,
// but its shared library, the only one Debian ships, calibrates a timer
// whenever it is loaded: about 5 ms at each start of the program, more than a
// whole run on a small file.)

#include <cstddef>
#include <span>
#include <vector>

#include "engine/substitution_maps.h"

namespace tarvilon {

// From one buffer into another of the same size (no overlap), as the
// command line's byte map takes each chunk from the input's buffer into the
// output's.
void FastTransform(std::span<const unsigned char> from, std::span<unsigned char> to, TCipherDirection direction);

// One way of doing the transform: the plain table loop, or vectors of a width.
// `from` and `to` are the same buffer or do not overlap.
struct FastTransformVariant {
    const char* name;  // "scalar", "ssse3", "avx2"
    void (*transform)(const unsigned char* from, unsigned char* to, std::size_t size, TCipherDirection direction);
};

// What of a processor the choice depends on: the instruction sets of the
// vector variants (x86-64's; none elsewhere).
struct ProcessorFeatures {
    bool ssse3 = false;
    bool avx2 = false;
};
ProcessorFeatures ThisProcessorFeatures();

// Every variant this build holds that a processor with `features` runs,
// narrowest first: the scalar loop always, then the vectors.
std::vector<FastTransformVariant> FastTransformVariantsFor(ProcessorFeatures features);
// The one FastTransform takes among those: the widest.
const FastTransformVariant& ChooseFastTransform(std::span<const FastTransformVariant> runnable);

// Every variant this build holds and this processor runs, the one
// FastTransform uses last. For tests that run them all and for the benchmark.
std::span<const FastTransformVariant> FastTransformVariants();

// The variant FastTransform uses, chosen once from FastTransformVariants(),
// and its name.
const FastTransformVariant& FastTransformUsed();
const char* FastTransformTarget();

}  // namespace tarvilon
