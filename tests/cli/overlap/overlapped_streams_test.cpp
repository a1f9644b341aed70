// The read-ahead and write-behind streams with the byte map between them, as
// the chunk pipeline drives them for a whole file, and the pipeline on one
// thread beside them: every byte once and in order whatever the sizes, the
// threads really used for a large run and never for a small one, and a
// failure on either side met where it would be met without them.

#include <gtest/gtest.h>

#include <algorithm>

#include "cli/streams/chunk_size.h"
#include "cli/overlap/read_ahead_source.h"
#include "cli/overlap/write_behind_sink.h"
#include "cli/pipeline/byte_map_stage.h"
#include "cli/pipeline/chunk_pipeline.h"
#include "engine/substitution_maps.h"
#include "tests/cli/overlap/memory_streams.h"

namespace tarvilon::test {
namespace {

using cli::kChunkSize;

Bytes Encrypted(Bytes bytes) {
    for (unsigned char& b : bytes) b = EncryptChar(b);
    return bytes;
}

using cli::Drive;

void Encrypt(cli::ByteSource& file, cli::ByteSink& output, Drive drive) {
    cli::ByteMapStage map(TCipherDirection::cdEncrypt);
    cli::RunChunkPipeline(file, map, output, drive);
}

TEST(OverlappedStreamsTest, EveryByteArrivesOnceAndInOrder) {
    const struct {
        std::size_t size, step;
    } cases[] = {{0, kChunkSize},
                 {1, kChunkSize},
                 {kChunkSize - 1, kChunkSize},
                 {kChunkSize, kChunkSize},
                 {kChunkSize + 1, kChunkSize},
                 {10 * kChunkSize + 7, kChunkSize},
                 {3 * kChunkSize, 4093},
                 {kChunkSize + 10, 1}};
    for (const auto& c : cases) {
        for (const Drive drive : {Drive::kReadAheadWriteBehind, Drive::kOneThread}) {
            const bool overlapped = drive == Drive::kReadAheadWriteBehind;
            SCOPED_TRACE(std::to_string(c.size) + " bytes, " + std::to_string(c.step) + " a read" +
                         (overlapped ? ", overlapped" : ""));
            const Bytes input = Counting(c.size);
            MemorySource file(input, c.step);
            MemorySink output;
            Encrypt(file, output, drive);
            EXPECT_TRUE(output.bytes_ == Encrypted(input)) << output.bytes_.size() << " bytes";
            // Less than a chunk needs no thread at all; after a whole chunk
            // the reader looks for the end on its thread, and the writer
            // writes on its own what comes after the first chunk.
            EXPECT_EQ(file.threads_.size(), overlapped && c.size >= kChunkSize ? 2u : 1u);
            EXPECT_EQ(output.threads_.size(), overlapped && c.size > kChunkSize ? 2u : c.size == 0 ? 0u : 1u);
        }
    }
}

TEST(OverlappedStreamsTest, AFailedReadComesAfterEveryByteBeforeIt) {
    for (const std::size_t failAfter : {std::size_t{0}, kChunkSize / 2, 2 * kChunkSize, 6 * kChunkSize + 3}) {
        SCOPED_TRACE("failing after " + std::to_string(failAfter));
        const Bytes input = Counting(8 * kChunkSize);
        MemorySource file(input, kChunkSize, failAfter);
        cli::ReadAheadSource in(file);
        Bytes got;
        try {
            while (true) {
                const auto lent = in.Lend();
                if (lent.empty()) break;
                got.insert(got.end(), lent.begin(), lent.end());
                in.Consume(lent.size());
            }
            ADD_FAILURE() << "the failure was lost";
        } catch (const Failure&) {
        }
        EXPECT_TRUE(got == Bytes(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(failAfter)))
            << got.size() << " bytes";
    }
}

TEST(OverlappedStreamsTest, AFailedWriteIsRaisedAndNothingIsWrittenAfterIt) {
    for (const std::size_t failAt : {kChunkSize / 2, kChunkSize + 1, 3 * kChunkSize, 7 * kChunkSize + 9}) {
        SCOPED_TRACE("failing at " + std::to_string(failAt));
        const Bytes input = Counting(12 * kChunkSize);
        MemorySource file(input, kChunkSize);
        MemorySink output(failAt);
        bool raised = false;
        try {
            Encrypt(file, output, Drive::kReadAheadWriteBehind);
        } catch (const Failure&) {
            raised = true;
        }
        EXPECT_TRUE(raised);
        EXPECT_EQ(output.writesAfterTheFailure_, 0);
        EXPECT_TRUE(std::equal(output.bytes_.begin(), output.bytes_.end(), Encrypted(input).begin()));
    }
}

// Left without Finish (the run failed elsewhere), both ends stop and join
// their threads even with chunks still waiting; nothing hangs.
TEST(OverlappedStreamsTest, LeftUnfinishedBothEndsStop) {
    const Bytes input = Counting(12 * kChunkSize);
    MemorySource file(input, kChunkSize);
    MemorySink output;
    {
        cli::ReadAheadSource in(file);
        cli::WriteBehindSink out(output);
        for (int i = 0; i < 3; ++i) {
            const auto lent = in.Lend();
            const auto room = out.Room(lent.size());
            std::copy(lent.begin(), lent.end(), room.begin());
            out.Fill(lent.size());
            in.Consume(lent.size());
        }
    }
    EXPECT_LE(output.bytes_.size(), 3 * kChunkSize);
    EXPECT_TRUE(std::equal(output.bytes_.begin(), output.bytes_.end(), input.begin()));
}

}  // namespace
}  // namespace tarvilon::test
