#pragma once
// The one stage of a run between its input and its output: what turns a
// chunk of input into output. There are three: the byte map
// (byte_map_stage.h), encrypting UTF-8 (utf8_encryption.h) and decrypting to
// UTF-8 (utf8_decryption.h). However the run is driven (chunk_pipeline.h),
// a stage is asked the same three things:
// - Take (the ChunkCut's), one chunk at a time in the input's order: where
//   the chunk ends. Only the UTF-8 encryption cuts: it drops the byte order
//   mark and leaves a character cut by a read for the next chunk.
// - Convert, on any thread beside the others: a piece of a chunk into
//   output. It touches nothing of the run's.
// - Passed, one piece at a time in the input's order, once the piece's
//   output is out: the position in the text moves past it, and a failure
//   the piece stopped at is raised there, after every byte before it.

#include <cstddef>
#include <span>

#include "cli/overlap/chunks_in_turn.h"
#include "engine/utf8/text_position.h"
#include "engine/utf8/utf8_cipher.h"

namespace tarvilon::cli {

// One piece of input converted.
struct StagePiece {
    // The bytes converted and made, and why the conversion stopped (the
    // byte map stops only for want of room).
    Utf8Step step{};
    // The characters converted: a byte each on the single-byte side.
    std::size_t characters = 0;
    // The position of the converted text's end, counted from the piece's
    // own start (the UTF-8 conversions keep it, for their failures).
    TextPosition end;
    // The input byte the conversion stopped at (0 where none).
    unsigned char failing = 0;
};

class ChunkStage : public ChunkCut {
public:
    // A chunk may end anywhere unless a stage says otherwise.
    std::span<const unsigned char> Take(std::span<const unsigned char> bytes, bool) override { return bytes; }
    // Whether it does: Take may then drop bytes or leave some for the next
    // chunk, and Convert must be told where the input ends.
    virtual bool Cuts() const { return false; }

    // The most output `size` bytes of input can become, with the room the
    // vector paths take for their last step: a chunk given that much room
    // converts in one call.
    virtual std::size_t MostOutput(std::size_t size) const = 0;

    // Converts as much of `input` as `output` takes; `last`: the input ends
    // with it.
    virtual StagePiece Convert(std::span<const unsigned char> input, std::span<unsigned char> output,
                               bool last) const = 0;

    // The piece's output is out: moves past it, and raises the failure it
    // stopped at as CliFailure, naming the input, the line and the column.
    virtual void Passed(const StagePiece& piece) = 0;

    // Whether every byte of the input is a character (the byte map, the
    // decryption), else of the output (the encryption): where a count looks
    // for the character 26 among the fewest bytes.
    virtual bool SingleByteInput() const { return true; }

    // For the end of a count's data: how many characters `output` holds,
    // and how many of its bytes hold its first `characters`. A byte a
    // character for the byte map and the encryption; UTF-8 for the
    // decryption.
    virtual std::size_t CharactersIn(std::span<const unsigned char> output) const { return output.size(); }
    virtual std::size_t BytesOfCharacters(std::span<const unsigned char> output, std::size_t characters) const {
        return characters < output.size() ? characters : output.size();
    }
};

}  // namespace tarvilon::cli
