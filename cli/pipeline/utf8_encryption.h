#pragma once
// Encrypting UTF-8, written once for both of the command line's ways of
// feeding it: the stream that converts where its source lends the bytes
// (utf8_encrypting_source.h) and the chunks worked on by several threads
// (utf8_encrypting_chunks.h). Whatever the feeding, one object of this class
// per run decides what they must agree on:
// - a byte order mark is dropped where the input starts, and only there;
// - a character cut by the end of what was read is left whole for the
//   bytes that follow it;
// - the position of a failure is that of the failing character, counted
//   over the text delivered before it, and the failure is worded the same.

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "engine/utf8/text_position.h"
#include "engine/utf8/utf8_cipher.h"

namespace tarvilon::cli {

class Utf8Encryption {
public:
    explicit Utf8Encryption(std::string inputName) : inputName_(std::move(inputName)) {}

    // One piece of input converted: the step, the position of its output
    // counted from the piece's own start (a character a byte, a line break
    // kept), and the input byte it stopped at (0 where none).
    struct Piece {
        Utf8Step step{};
        TextPosition end;
        unsigned char failing = 0;
    };

    // Whether the input's start is still to be looked at for the mark.
    bool AtStart() const { return atStart_; }
    // Of `start`, every byte read so far from the input's start: how many
    // are the byte order mark, to be dropped; none while fewer than its
    // bytes have come, they begin it and more may follow (`inputEnd`
    // false). Once it answers, the start is seen.
    std::optional<std::size_t> MarkAtStart(std::span<const unsigned char> start, bool inputEnd);

    // Of `bytes`, how many end between characters: a character the end of
    // `bytes` cuts off is left, at most three bytes, for the bytes after it.
    // Anything else is left to the conversion to judge.
    static std::size_t WholeCharacters(std::span<const unsigned char> bytes);

    // Converts as much of `utf8` as `cipher` takes. Touches nothing of the
    // run's: any thread may call it beside the others.
    static Piece Convert(std::span<const unsigned char> utf8, std::span<unsigned char> cipher);
    // As Convert, for a piece cut by WholeCharacters: a character left
    // unfinished by its end, unless it is the input's `last`, is followed by
    // a byte that continues no character, so it is invalid, as a conversion
    // of both would find.
    static Piece ConvertCut(std::span<const unsigned char> utf8, std::span<unsigned char> cipher, bool last);

    // The piece's output is delivered, pieces in the input's order: the
    // position moves past it.
    void Passed(const Piece& piece) { delivered_.PassPosition(piece.end); }
    // Raises the failure the last passed piece stopped at: CliFailure naming
    // the input, the line and column, and why.
    [[noreturn]] void Fail(const Piece& piece) const;

private:
    std::string inputName_;
    bool atStart_ = true;
    TextPosition delivered_;  // where the text delivered so far ends
};

}  // namespace tarvilon::cli
