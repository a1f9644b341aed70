/*
 * Maps as many bytes as fit both spans, in one call that keeps no state.
 */
#include "cli/pipeline/byte_map_stage.h"

#include <algorithm>

#include "engine/fast_transform.h"

namespace tarvilon::cli {

StagePiece ByteMapStage::Convert(std::span<const unsigned char> input, std::span<unsigned char> output, bool) const {
    const std::size_t size = std::min(input.size(), output.size());
    FastTransform(input.first(size), output.first(size), direction_);
    StagePiece piece;
    // Ten bytes into room for eight give 8 consumed, 8 produced and kOutputFull.
    piece.step = {size, size, size == input.size() ? Utf8Stop::kDone : Utf8Stop::kOutputFull, 0};
    piece.characters = size;
    return piece;
}

}  // namespace tarvilon::cli
