#pragma once
// Switches an instruction set on for the code between
// TARVILON_BEGIN_TARGET("avx2") and TARVILON_END_TARGET, in GCC and in
// Clang, so that one file can hold variants for several instruction sets and
// pick one at run time. Every header the code needs must be included before
// the BEGIN: an inline function compiled inside would use the instructions
// wherever the linker keeps its copy.

#define TARVILON_PRAGMA(text) _Pragma(#text)
#if defined(__clang__)
#define TARVILON_BEGIN_TARGET(isa) \
    TARVILON_PRAGMA(clang attribute push(__attribute__((target(isa))), apply_to = function))
#define TARVILON_END_TARGET TARVILON_PRAGMA(clang attribute pop)
#else
#define TARVILON_BEGIN_TARGET(isa) TARVILON_PRAGMA(GCC push_options) TARVILON_PRAGMA(GCC target(isa))
#define TARVILON_END_TARGET TARVILON_PRAGMA(GCC pop_options)
#endif
