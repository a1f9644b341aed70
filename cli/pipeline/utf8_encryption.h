#pragma once
// Encrypting UTF-8 text as a stage of the chunk pipeline: the encipherment
// of its Windows-1251 form, one byte a character. One object per run,
// however many threads convert its chunks, decides what they must agree on:
// - a byte order mark is dropped where the input starts, and only there:
//   it marks the encoding and is no character of the text;
// - a chunk ends between characters: one cut by the end of a read is left,
//   whole, for the front of the next chunk (its bytes are carried by the
//   chunks' reader, chunks_in_turn.h);
// - invalid UTF-8, a character Windows-1251 lacks, or a character cut off
//   by the input's end stops the run after the encipherment of every
//   character before it, named by its line and column in the text
//   delivered before it.

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "cli/pipeline/chunk_stage.h"

namespace tarvilon::cli {

class Utf8Encryption final : public ChunkStage {
public:
    explicit Utf8Encryption(std::string inputName) : inputName_(std::move(inputName)) {}

    std::span<const unsigned char> Take(std::span<const unsigned char> bytes, bool inputEnd) override;
    bool Cuts() const override { return true; }
    bool SingleByteInput() const override { return false; }
    std::size_t MostOutput(std::size_t size) const override { return size + kVectorStep; }
    StagePiece Convert(std::span<const unsigned char> utf8, std::span<unsigned char> cipher, bool last) const override;
    void Passed(const StagePiece& piece) override;

    // Of `bytes`, how many end between characters: a character the end of
    // `bytes` cuts off is left, at most three bytes, for the bytes after it.
    // Anything else is left to the conversion to judge.
    static std::size_t WholeCharacters(std::span<const unsigned char> bytes);

private:
    // The room the vector path takes for its last step.
    static constexpr std::size_t kVectorStep = 64;

    // Of `start`, every byte read so far from the input's start: how many
    // are the byte order mark, to be dropped; none while fewer than its
    // bytes have come, they begin it and more may follow (`inputEnd`
    // false). Once it answers, the start is seen.
    std::optional<std::size_t> MarkAtStart(std::span<const unsigned char> start, bool inputEnd);

    std::string inputName_;
    bool atStart_ = true;
    TextPosition delivered_;  // where the text delivered so far ends
};

}  // namespace tarvilon::cli
