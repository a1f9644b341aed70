#pragma once
// The window's rule for a count of characters, for any count: the first
// `count` characters of the input go through the map; the data ends at the
// end of the input or at its first byte 26, and a shorter input is padded with
// 26 up to the count, so the output always holds exactly `count` bytes. What
// follows is not read. For counts of 1 to 127 the bytes are exactly those the
// window writes; a large count is streamed, padding included. Without a
// direction the characters are taken as they come: the UTF-8 conversions map
// them on the way (26 is left alone either way).

#include <cstdint>
#include <optional>
#include <span>

#include "cli/streams/byte_stream.h"
#include "engine/substitution_maps.h"

namespace tarvilon::cli {

void TransformCounted(ByteSource& input, ByteSink& output, std::uint64_t count,
                      std::optional<TCipherDirection> direction,
                      std::span<unsigned char> buffer);

}  // namespace tarvilon::cli
