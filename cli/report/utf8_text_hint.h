#pragma once
// A UTF-8 text (every Linux text) enciphered byte by byte, without --utf8,
// comes out barely enciphered: its Russian letters are two bytes each, none
// of them a Windows-1251 letter. The run goes on as asked (the bytes are
// what the byte map makes of them, the exit code is the run's), and the user
// is told on standard error that --utf8 converts such a text.
//
// Only a start that is UTF-8 through and through, strictly read, with a
// Russian letter in it, is taken for UTF-8 text. A Windows-1251 text never
// is: its lowercase letters (0xE0 to 0xFF) would each have to be followed by
// two or three bytes of 0x80 to 0xBF, and its uppercase ones by one, which
// no Russian text has.

#include <cstddef>
#include <span>

#include "cli/report/translate.h"

namespace tarvilon::cli {

// How many of an input's first bytes the look takes (InputStart keeps as
// many).
inline constexpr std::size_t kUtf8TextLookedAt = 4096;

// Whether an input whose first bytes are `start` (InputStart's: at most
// kUtf8TextLookedAt are looked at) reads as UTF-8 text; a character cut at
// their end counts for nothing. Allocates nothing.
bool LooksLikeUtf8Text(std::span<const unsigned char> start);

// What the user is told then, after the input's name (Translate it).
inline constexpr const char* kUtf8TextHint =
    Translatable("reads as UTF-8 text: enciphered byte by byte, it is barely changed; --utf8 converts it");

}  // namespace tarvilon::cli
