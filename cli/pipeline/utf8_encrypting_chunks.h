#pragma once
// Encrypting UTF-8 on several threads at once (chunks_in_turn.h): each chunk
// of UTF-8 becomes the encipherment of its Windows-1251 form in a buffer of
// its thread's own. The same output and the same failures as
// Utf8EncryptingSource: a leading byte order mark is dropped; invalid UTF-8,
// a character Windows-1251 lacks, or a character cut off by the end stops
// the run after the encipherment of every character before it, named by its
// line and column in the input.
//
// Chunks end between characters: one cut by the end of a read is carried
// whole into the next chunk. What the chunks must agree on with the stream
// is decided in one place, Utf8Encryption.

#include <memory>
#include <string>

#include "cli/overlap/chunks_in_turn.h"
#include "cli/pipeline/utf8_encryption.h"

namespace tarvilon::cli {

class Utf8EncryptingChunks final : public ChunkCut {
public:
    explicit Utf8EncryptingChunks(std::string inputName) : encryption_(std::move(inputName)) {}

    // The work of one thread.
    std::unique_ptr<ChunkWork> NewWork();

    std::span<const unsigned char> Take(std::span<const unsigned char> bytes, bool inputEnd) override;

private:
    class ThreadWork;

    Utf8Encryption encryption_;
};

}  // namespace tarvilon::cli
