#pragma once
// The substitution applied to a whole buffer at once, for files far larger
// than the window's block. Gives exactly CipherMap(direction)[b] for every byte
// b; the window's block transfer keeps the per-character maps.
//
// The work is done with vector instructions (Google Highway): the alphabets
// are a few contiguous ranges plus four single characters, so each vector needs
// only compares, adds and two 16-entry shuffles. The widest instruction set
// this processor supports is chosen at run time; a plain table loop serves
// processors without one.

#include <cstddef>
#include <span>

#include "engine/substitution_maps.h"

namespace tarvilon {

void FastTransform(std::span<unsigned char> buffer, TCipherDirection direction);

// The instruction set FastTransform uses now ("AVX2", "SSE4", "EMU128", ...),
// for the benchmark's report and for tests that run every one of them.
const char* FastTransformTarget();

}  // namespace tarvilon
