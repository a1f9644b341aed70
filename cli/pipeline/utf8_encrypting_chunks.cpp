/*
 * Take trims what was read to whole characters, a thread's Work converts that into its own buffer,
 * and Deliver writes it and updates the position shared by all threads. Deliver therefore has to
 * run in input order, while Work changes only its own object.
 */
#include "cli/pipeline/utf8_encrypting_chunks.h"

#include "cli/streams/chunk_size.h"

namespace tarvilon::cli {

class Utf8EncryptingChunks::ThreadWork final : public ChunkWork {
public:
    explicit ThreadWork(Utf8Encryption& encryption) : encryption_(encryption) {}

    void Work(std::span<const unsigned char> chunk, bool last) override {
        piece_ = Utf8Encryption::ConvertCut(chunk, cipher_.Span(), last);
    }

    void Deliver(ByteSink& output) override {
        output.Write(cipher_.Span().first(piece_.step.produced));
        encryption_.Passed(piece_);
        // By now the output before the failure is written and its position counted.
        if (piece_.step.stop != Utf8Stop::kDone) encryption_.Fail(piece_);
    }

private:
    Utf8Encryption& encryption_;
    // One byte a character, so never more than the chunk's bytes; and the
    // vector path's last step.
    ChunkBuffer cipher_{kChunkSize + kMostCarried + 64};
    Utf8Encryption::Piece piece_;
};

std::unique_ptr<ChunkWork> Utf8EncryptingChunks::NewWork() { return std::make_unique<ThreadWork>(encryption_); }

std::span<const unsigned char> Utf8EncryptingChunks::Take(std::span<const unsigned char> bytes, bool inputEnd) {
    std::span<const unsigned char> chunk = bytes;
    if (encryption_.AtStart()) {
        const auto mark = encryption_.MarkAtStart(chunk, inputEnd);
        // Nothing is handed on while the start is undecided, as after a first read of only EF BB.
        if (!mark) return chunk.first(0);
        chunk = chunk.subspan(*mark);
    }
    if (inputEnd) return chunk;
    // A chunk ending in a lone leading byte D0 is cut one byte shorter.
    return chunk.first(Utf8Encryption::WholeCharacters(chunk));
}

}  // namespace tarvilon::cli
