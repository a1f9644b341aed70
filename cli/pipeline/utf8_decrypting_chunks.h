#pragma once
// Decrypting to UTF-8 on several threads at once (chunks_in_turn.h): each
// chunk of enciphered bytes becomes UTF-8 in a buffer of its thread's own.
// The same output and the same failures as Utf8DecryptingSink: a byte that
// deciphers to 0x98 stops the run after the UTF-8 of every byte before it,
// named by its line and column in the input. A chunk's position is counted
// as it is worked on, from its own start, and added to the run's in turn.

#include <memory>
#include <string>

#include "cli/overlap/chunks_in_turn.h"
#include "cli/pipeline/utf8_decryption.h"

namespace tarvilon::cli {

class Utf8DecryptingChunks {
public:
    explicit Utf8DecryptingChunks(std::string inputName) : decryption_(std::move(inputName)) {}

    // The work of one thread.
    std::unique_ptr<ChunkWork> NewWork();

private:
    class ThreadWork;

    Utf8Decryption decryption_;  // the position and the failure, as the sink's
};

}  // namespace tarvilon::cli
