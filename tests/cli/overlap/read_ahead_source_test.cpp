// A chunk the read-ahead source lends stays as it was until the caller has
// used it up: only then may the reading thread fill it again. Left to the
// scheduler, a chunk handed back too soon is overwritten only when the
// reader happens to run before the caller reads on. Here the reader is made
// to run ahead at every hand-back, as far as the ring lets it, before the
// caller goes on: a chunk given back early is then always overwritten
// while it is still read.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

#include "cli/overlap/chunk_ring.h"
#include "cli/overlap/read_ahead_source.h"
#include "cli/streams/chunk_size.h"
#include "tests/cli/overlap/memory_streams.h"

namespace tarvilon::test {
namespace {

using cli::ChunkRing;
using cli::kChunkSize;

// Counts the reads made on the reading thread (any but the test's own), and
// lets the test wait until it has made so many or found the end.
class WatchedSource final : public cli::ByteSource {
public:
    explicit WatchedSource(const Bytes& bytes) : file_(bytes, kChunkSize) {}
    std::size_t Read(std::span<unsigned char> buffer) override {
        const std::size_t got = file_.Read(buffer);
        if (std::this_thread::get_id() != caller_) {
            {
                std::lock_guard lock(mutex_);
                ++readsAhead_;
                ended_ = got == 0;
            }
            changed_.notify_all();
        }
        return got;
    }
    // Whether the reading thread made `reads` reads or met the end in time;
    // the limit only keeps a broken run from hanging the suite.
    bool AwaitReadsAhead(std::size_t reads) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return ended_ || readsAhead_ >= reads; });
    }

private:
    MemorySource file_;
    const std::thread::id caller_ = std::this_thread::get_id();
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t readsAhead_ = 0;
    bool ended_ = false;
};

TEST(ReadAheadSourceTest, ALentChunkIsRefilledOnlyOnceItIsUsedUp) {
    const Bytes input = Counting(12 * kChunkSize + 1000);
    WatchedSource file(input);
    std::size_t handedBack = 0;
    // The Nth chunk given back frees its place for the reader's (N + 4)th
    // read: it has then read ahead as far as the ring lets it.
    cli::ReadAheadSource in(file, [&](std::span<const unsigned char>) {
        ++handedBack;
        EXPECT_TRUE(file.AwaitReadsAhead(handedBack + ChunkRing::kChunks)) << "the reader never took the room";
    });
    // Each chunk taken in three parts, with a hand-back possible after each.
    Bytes got;
    for (;;) {
        const auto lent = in.Lend();
        if (lent.empty()) break;
        const std::size_t part = std::max<std::size_t>(lent.size() / 3, 1);
        got.insert(got.end(), lent.begin(), lent.begin() + static_cast<std::ptrdiff_t>(part));
        in.Consume(part);
    }
    EXPECT_GT(handedBack, 8u) << "the chunks came from the ring";
    ASSERT_EQ(got.size(), input.size());
    std::size_t first = 0;
    while (first < got.size() && got[first] == input[first]) ++first;
    EXPECT_EQ(first, input.size()) << "the bytes differ from " << first << ", in chunk " << first / kChunkSize;
}

}  // namespace
}  // namespace tarvilon::test
