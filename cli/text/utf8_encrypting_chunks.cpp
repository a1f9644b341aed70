#include "cli/text/utf8_encrypting_chunks.h"

#include <algorithm>

#include "cli/cli_failure.h"
#include "cli/input/chunk_size.h"
#include "engine/utf8/utf8_cipher.h"
#include "engine/utf8/utf8_failures.h"

namespace tarvilon::cli {
namespace {

// The bytes at the end of `bytes` that start a character without finishing
// it: a leading byte within the last three, with fewer bytes after it than
// it announces. They are carried into the next chunk, which so starts with
// no continuation byte. Anything else is left to the conversion to judge.
std::size_t UnfinishedCharacter(std::span<const unsigned char> bytes) {
    for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const unsigned char b = bytes[bytes.size() - back];
        if ((b & 0xC0) == 0x80) continue;  // a continuation byte
        const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

}  // namespace

class Utf8EncryptingChunks::ThreadWork final : public ChunkWork {
public:
    explicit ThreadWork(Utf8EncryptingChunks& run) : run_(run) {}

    void Work(std::span<const unsigned char> chunk, bool last) override {
        step_ = EncryptFromUtf8(chunk, cipher_.Span());
        // A character left unfinished by a chunk's end is followed by
        // the next chunk's first byte, which the cut made no continuation
        // byte: the character is invalid, as a conversion of both would find.
        if (step_.stop == Utf8Stop::kIncomplete && !last) step_.stop = Utf8Stop::kInvalid;
        position_ = {};
        position_.PassSingleByte(cipher_.Span().first(step_.produced));
        failing_ = step_.consumed < chunk.size() ? chunk[step_.consumed] : 0;
    }

    void Deliver(ByteSink& output) override {
        output.Write(cipher_.Span().first(step_.produced));
        run_.delivered_.PassPosition(position_);
        if (step_.stop != Utf8Stop::kDone)
            throw CliFailure(run_.inputName_, run_.delivered_.Describe() + ": " + Utf8FailureText(step_, failing_));
    }

private:
    Utf8EncryptingChunks& run_;
    // One byte a character, so never more than the chunk's bytes; and the
    // vector path's last step.
    ChunkBuffer cipher_{kChunkSize + kMostCarried + 64};
    Utf8Step step_{};
    TextPosition position_;
    unsigned char failing_ = 0;
};

std::unique_ptr<ChunkWork> Utf8EncryptingChunks::NewWork() { return std::make_unique<ThreadWork>(*this); }

std::span<const unsigned char> Utf8EncryptingChunks::Take(std::span<const unsigned char> bytes, bool inputEnd) {
    std::span<const unsigned char> chunk = bytes;
    if (!startSeen_) {
        // The mark needs its three bytes, which may come in reads of their own.
        const std::size_t seen = std::min(chunk.size(), sizeof kUtf8ByteOrderMark);
        const bool markSoFar = std::equal(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(seen), kUtf8ByteOrderMark);
        if (markSoFar && seen < sizeof kUtf8ByteOrderMark && !inputEnd) return chunk.first(0);
        if (markSoFar && seen == sizeof kUtf8ByteOrderMark) chunk = chunk.subspan(seen);
        startSeen_ = true;
    }
    if (inputEnd) return chunk;
    return chunk.first(chunk.size() - UnfinishedCharacter(chunk));
}

}  // namespace tarvilon::cli
