#pragma once
// The substitution of single bytes, one way or the other, as a stage of the
// chunk pipeline: every byte, 26 included, through the map (FastTransform),
// a byte for a byte. It never fails.

#include "cli/pipeline/chunk_stage.h"
#include "engine/substitution_maps.h"

namespace tarvilon::cli {

class ByteMapStage final : public ChunkStage {
public:
    explicit ByteMapStage(TCipherDirection direction) : direction_(direction) {}

    std::size_t MostOutput(std::size_t size) const override { return size; }
    StagePiece Convert(std::span<const unsigned char> input, std::span<unsigned char> output, bool last) const override;
    void Passed(const StagePiece&) override {}

private:
    TCipherDirection direction_;
};

}  // namespace tarvilon::cli
