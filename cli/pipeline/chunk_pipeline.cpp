#include "cli/pipeline/chunk_pipeline.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "cli/overlap/chunks_in_turn.h"
#include "cli/overlap/read_ahead_source.h"
#include "cli/overlap/write_behind_sink.h"
#include "cli/streams/chunk_size.h"
#include "runtime/text_file.h"

namespace tarvilon::cli {
namespace {

// A count of characters, carried from one piece's delivery to the next in
// the input's order.
class CharacterCount {
public:
    explicit CharacterCount(std::uint64_t count) : remaining_(count) {}

    // Whether a piece holds the character 26, which ends the data: looked
    // for on the side where every byte is a character, where it is the
    // byte 26 (and so in the output too, see Take).
    static bool Holds26(const ChunkStage& stage, std::span<const unsigned char> converted,
                        std::span<const unsigned char> made) {
        const auto side = stage.SingleByteInput() ? converted : made;
        return std::memchr(side.data(), TextFile::kEndOfData, side.size()) != nullptr;
    }

    // Of `made`, the output of the next piece, which holds `characters`,
    // what is output: up to the first 26, which ends the data (the padding
    // writes it), and no more than the characters the count has left. The
    // 26 is found in the output, where every stage leaves it the byte 26,
    // and the only one: the maps take no other byte to 26, and UTF-8 writes
    // every other character of more than a byte in bytes of 0x80 and above.
    std::span<const unsigned char> Take(const ChunkStage& stage, std::span<const unsigned char> made,
                                        std::size_t characters, bool holds26) {
        if (const void* end = holds26 ? std::memchr(made.data(), TextFile::kEndOfData, made.size()) : nullptr) {
            made = made.first(static_cast<std::size_t>(static_cast<const unsigned char*>(end) - made.data()));
            characters = stage.CharactersIn(made);
            dataEnded_ = true;
        }
        if (characters >= remaining_) {
            made = made.first(stage.BytesOfCharacters(made, static_cast<std::size_t>(remaining_)));
            remaining_ = 0;
        } else {
            remaining_ -= characters;
        }
        return made;
    }

    // Whether the data has ended: nothing more is read, and nothing the
    // piece stopped at is a failure, as it comes after the data.
    bool Complete() const { return dataEnded_ || remaining_ == 0; }
    // The characters of padding the output still lacks.
    std::uint64_t Remaining() const { return remaining_; }

private:
    std::uint64_t remaining_;
    bool dataEnded_ = false;
};

// The stage's work for one thread: a chunk converted whole, in one call,
// into a buffer of the thread's own, then delivered in the input's order.
// The buffer holds the most a chunk can become, so a piece stops only at
// the chunk's end or at a failure, never for want of room.
class StageWork final : public ChunkWork {
public:
    StageWork(ChunkStage& stage, CharacterCount* count)
        : stage_(stage), count_(count), made_(stage.MostOutput(kChunkSize + kMostCarried)) {}

    void Work(std::span<const unsigned char> chunk, bool last) override {
        piece_ = stage_.Convert(chunk, made_.Span(), last);
        if (count_)
            holds26_ = CharacterCount::Holds26(stage_, chunk.first(piece_.step.consumed),
                                               made_.Span().first(piece_.step.produced));
    }

    void Deliver(ByteSink& output) override {
        std::span<const unsigned char> made = made_.Span().first(piece_.step.produced);
        if (count_) made = count_->Take(stage_, made, piece_.characters, holds26_);
        if (!made.empty()) output.Write(made);
        if (!RunComplete()) stage_.Passed(piece_);
    }

    bool RunComplete() const override { return count_ && count_->Complete(); }

    // Its buffer, once every chunk is delivered.
    std::span<unsigned char> Buffer() { return made_.Span(); }

private:
    ChunkStage& stage_;
    CharacterCount* const count_;
    ChunkBuffer made_;
    StagePiece piece_;
    bool holds26_ = false;  // for a count
};

// 26 is left alone by every stage: the padding is written as it is, a chunk
// at a time.
void WritePadding(ByteSink& output, std::uint64_t characters, std::span<unsigned char> buffer) {
    const auto padding = buffer.first(static_cast<std::size_t>(std::min<std::uint64_t>(characters, kChunkSize)));
    std::fill(padding.begin(), padding.end(), TextFile::kEndOfData);
    while (characters > 0) {
        const auto part = padding.first(static_cast<std::size_t>(std::min<std::uint64_t>(characters, padding.size())));
        output.Write(part);
        characters -= part.size();
    }
}

// (Transforming from mapped pages of the input saves the copy of read() but
// measured 1.6 times slower on tmpfs, for the faults; and a file cut
// shorter meanwhile would end the program with SIGBUS.)
void ReadAheadWriteBehind(ByteSource& file, ChunkStage& stage, ByteSink& output) {
    ReadAheadSource input(file);
    WriteBehindSink written(output);
    // Room for one character's output at least.
    const std::size_t roomWanted = stage.MostOutput(1);
    try {
        for (;;) {
            // A stage that does not cut its chunks takes no notice of where
            // the input ends, which is not known here until the next Lend.
            const auto lent = input.Lend();
            if (lent.empty()) break;
            const StagePiece piece = stage.Convert(lent, written.Room(roomWanted), false);
            written.Fill(piece.step.produced);
            input.Consume(piece.step.consumed);
            stage.Passed(piece);
        }
    } catch (...) {
        // The input failed (or the output did, which Finish raises again):
        // what was done before the failure still goes out, as it would
        // without the thread, for an output written as the run goes.
        written.Finish();
        throw;
    }
    written.Finish();
}

}  // namespace

void RunChunkPipeline(ByteSource& input, ChunkStage& stage, ByteSink& output, Drive drive,
                      std::optional<std::uint64_t> count) {
    if (drive == Drive::kReadAheadWriteBehind) {
        if (stage.Cuts() || count) throw std::logic_error("reading ahead takes no cut and no count");
        ReadAheadWriteBehind(input, stage, output);
        return;
    }
    std::optional<CharacterCount> characters;
    if (count) characters.emplace(*count);
    const std::size_t threads = drive == Drive::kInTurns ? ThreadsForWorkInTurns() : 1;
    std::vector<std::unique_ptr<StageWork>> owned;
    std::vector<ChunkWork*> works;
    for (std::size_t i = 0; i < threads; ++i)
        works.push_back(
            owned.emplace_back(std::make_unique<StageWork>(stage, characters ? &*characters : nullptr)).get());
    WorkInTurns(input, output, works, &stage);
    if (characters) WritePadding(output, characters->Remaining(), owned.front()->Buffer());
}

}  // namespace tarvilon::cli
