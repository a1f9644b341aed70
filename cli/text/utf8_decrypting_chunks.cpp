#include "cli/text/utf8_decrypting_chunks.h"

#include "cli/cli_failure.h"
#include "cli/input/chunk_size.h"
#include "engine/utf8/utf8_cipher.h"
#include "engine/utf8/utf8_failures.h"

namespace tarvilon::cli {

class Utf8DecryptingChunks::ThreadWork final : public ChunkWork {
public:
    explicit ThreadWork(Utf8DecryptingChunks& run) : run_(run) {}

    void Work(std::span<const unsigned char> chunk, bool) override {
        step_ = DecryptToUtf8(chunk, utf8_.Span());
        position_ = {};
        position_.PassSingleByte(chunk.first(step_.consumed));
        unassigned_ = step_.stop == Utf8Stop::kUnassigned ? chunk[step_.consumed] : 0;
    }

    void Deliver(ByteSink& output) override {
        output.Write(utf8_.Span().first(step_.produced));
        run_.delivered_.PassPosition(position_);
        if (step_.stop == Utf8Stop::kUnassigned)
            throw CliFailure(run_.inputName_, run_.delivered_.Describe() + ": " + Utf8FailureText(step_, unassigned_));
    }

private:
    Utf8DecryptingChunks& run_;
    // Room for the most a chunk can become, three bytes for each, and the
    // vector path's last step: the whole chunk converts in one call.
    ChunkBuffer utf8_{3 * kChunkSize + 64};
    Utf8Step step_{};
    TextPosition position_;
    unsigned char unassigned_ = 0;
};

std::unique_ptr<ChunkWork> Utf8DecryptingChunks::NewWork() { return std::make_unique<ThreadWork>(*this); }

}  // namespace tarvilon::cli
