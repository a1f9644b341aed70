#pragma once
// The whole input, byte for byte through the map: every byte, 26 included,
// nothing added or dropped. Memory is the buffer, whatever the input's size.
// Without a direction the bytes are copied as they come: the UTF-8
// conversions map them on the way.

#include <optional>
#include <span>

#include "cli/input/byte_stream.h"
#include "engine/substitution_maps.h"

namespace tarvilon::cli {

void TransformWhole(ByteSource& input, ByteSink& output, std::optional<TCipherDirection> direction,
                    std::span<unsigned char> buffer);

}  // namespace tarvilon::cli
