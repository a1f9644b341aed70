#pragma once
// Decrypting to UTF-8, written once for both of the command line's ways of
// feeding it: the sink that writes into the room its own sink lends
// (utf8_decrypting_sink.h) and the chunks worked on by several threads
// (utf8_decrypting_chunks.h). One object of this class per run keeps the
// position in the input and words the failure: a byte that deciphers to
// 0x98, which Windows-1251 leaves unassigned, named by its line and column.

#include <span>
#include <string>

#include "engine/utf8/text_position.h"
#include "engine/utf8/utf8_cipher.h"

namespace tarvilon::cli {

class Utf8Decryption {
public:
    explicit Utf8Decryption(std::string inputName) : inputName_(std::move(inputName)) {}

    // One piece of input converted: the step, the position of the bytes it
    // converted counted from the piece's own start (a byte a character), and
    // the unassigned byte it stopped at (0 where none).
    struct Piece {
        Utf8Step step{};
        TextPosition end;
        unsigned char unassigned = 0;
    };

    // Converts as much of `cipher` as `utf8` takes. Touches nothing of the
    // run's: any thread may call it beside the others.
    static Piece Convert(std::span<const unsigned char> cipher, std::span<unsigned char> utf8);

    // The piece's output is delivered, pieces in the input's order: the
    // position moves past it, and an unassigned byte it stopped at raises
    // CliFailure naming the input, the line and column, and the byte.
    void Passed(const Piece& piece);

private:
    std::string inputName_;
    TextPosition delivered_;  // where the input delivered so far ends
};

}  // namespace tarvilon::cli
