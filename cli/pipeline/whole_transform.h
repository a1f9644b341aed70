#pragma once
// The whole input, every byte, 26 included, nothing added or dropped. The
// bytes are worked on where they lie: from the chunk they were read into to
// the chunk they are written from. Memory is those chunks, whatever the
// input's size.

#include <span>

#include "cli/overlap/chunk_stream.h"
#include "engine/substitution_maps.h"

namespace tarvilon::cli {

// Byte for byte through the map.
void TransformWhole(ChunkSource& input, ChunkSink& output, TCipherDirection direction);

// As they come, for the UTF-8 conversions, which map them on the way: from
// a conversion into the output's room, or from the input's chunks into a
// conversion.
void PassWhole(ByteSource& input, ChunkSink& output);
void PassWhole(ChunkSource& input, ByteSink& output);

}  // namespace tarvilon::cli
