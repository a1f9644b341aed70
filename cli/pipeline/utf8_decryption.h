#pragma once
// Decrypting to UTF-8 as a stage of the chunk pipeline: enciphered
// Windows-1251 bytes in, the UTF-8 of their decipherment out. Every byte has
// its character, the control bytes (26 among them) included, except those
// that decipher to 0x98, which Windows-1251 leaves unassigned: that stops
// the run after the UTF-8 of every byte before it, named by its line and
// column in the input. One object per run keeps the position, however many
// threads convert its chunks.

#include <span>
#include <string>

#include "cli/pipeline/chunk_stage.h"

namespace tarvilon::cli {

class Utf8Decryption final : public ChunkStage {
public:
    explicit Utf8Decryption(std::string inputName) : inputName_(std::move(inputName)) {}

    // Three bytes at most for each, and the vector path's last step.
    std::size_t MostOutput(std::size_t size) const override { return 3 * size + 64; }
    StagePiece Convert(std::span<const unsigned char> cipher, std::span<unsigned char> utf8, bool last) const override;
    void Passed(const StagePiece& piece) override;

    std::size_t CharactersIn(std::span<const unsigned char> utf8) const override;
    std::size_t BytesOfCharacters(std::span<const unsigned char> utf8, std::size_t characters) const override;

private:
    std::string inputName_;
    TextPosition delivered_;  // where the input delivered so far ends
};

}  // namespace tarvilon::cli
