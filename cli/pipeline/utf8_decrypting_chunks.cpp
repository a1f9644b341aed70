#include "cli/pipeline/utf8_decrypting_chunks.h"

#include "cli/streams/chunk_size.h"

namespace tarvilon::cli {

class Utf8DecryptingChunks::ThreadWork final : public ChunkWork {
public:
    explicit ThreadWork(Utf8Decryption& decryption) : decryption_(decryption) {}

    void Work(std::span<const unsigned char> chunk, bool) override {
        piece_ = Utf8Decryption::Convert(chunk, utf8_.Span());
    }

    void Deliver(ByteSink& output) override {
        output.Write(utf8_.Span().first(piece_.step.produced));
        decryption_.Passed(piece_);
    }

private:
    Utf8Decryption& decryption_;
    // Room for the most a chunk can become, three bytes for each, and the
    // vector path's last step: the whole chunk converts in one call.
    ChunkBuffer utf8_{3 * kChunkSize + 64};
    Utf8Decryption::Piece piece_;
};

std::unique_ptr<ChunkWork> Utf8DecryptingChunks::NewWork() { return std::make_unique<ThreadWork>(decryption_); }

}  // namespace tarvilon::cli
