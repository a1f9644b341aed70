// Several threads reading, working on and writing chunks in turn: every
// chunk delivered once and in order whatever the work's pace, no thread left
// asleep when its turn comes, helpers only for an input past a chunk, and
// each failure met where one thread working alone would meet it, with
// nothing delivered after it.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "cli/streams/chunk_size.h"
#include "cli/overlap/chunks_in_turn.h"
#include "tests/cli/overlap/memory_streams.h"

namespace tarvilon::test {
namespace {

using cli::kChunkSize;

Bytes Inverted(Bytes bytes) {
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(~b);
    return bytes;
}

// What the works of one run share: the threads they worked on, and
// whether a delivery ever came out of order (the chunks it delivered, which
// it numbers as it goes, in a state only Deliver touches).
struct SharedRun {
    std::mutex mutex;
    std::set<std::thread::id> workThreads;
    std::size_t delivered = 0;
    std::size_t failDeliveryAt = SIZE_MAX;  // the delivery that raises
    std::size_t deliveriesAfterTheFailure = 0;
    std::size_t deliveredByAnotherThread = 0;
    bool failed = false;
};

// Inverts each chunk into a buffer of its own, taking a little longer on
// some chunks than on others so that the threads overtake one another.
class InvertingWork final : public cli::ChunkWork {
public:
    explicit InvertingWork(SharedRun& run) : run_(run) {}
    void Work(std::span<const unsigned char> chunk, bool) override {
        {
            const std::lock_guard lock(run_.mutex);
            run_.workThreads.insert(std::this_thread::get_id());
        }
        result_ = Inverted(Bytes(chunk.begin(), chunk.end()));
        workedOn_ = std::this_thread::get_id();
        if (++worked_ % 3 == 0) std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    void Deliver(cli::ByteSink& output) override {
        if (run_.failed) ++run_.deliveriesAfterTheFailure;
        if (std::this_thread::get_id() != workedOn_) ++run_.deliveredByAnotherThread;
        if (run_.delivered++ == run_.failDeliveryAt) {
            run_.failed = true;
            throw Failure("work failed");
        }
        output.Write(result_);
    }

private:
    SharedRun& run_;
    Bytes result_;
    std::thread::id workedOn_;
    int worked_ = 0;
};

struct Works {
    Works(SharedRun& run, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) pointers.push_back(owned.emplace_back(std::make_unique<InvertingWork>(run)).get());
    }
    std::vector<std::unique_ptr<cli::ChunkWork>> owned;
    std::vector<cli::ChunkWork*> pointers;
};

TEST(ChunksInTurnTest, EveryChunkIsDeliveredOnceAndInOrder) {
    const struct {
        std::size_t size, step;
    } cases[] = {{0, kChunkSize}, {1, kChunkSize}, {kChunkSize - 1, kChunkSize}, {kChunkSize, kChunkSize},
                 {kChunkSize + 1, kChunkSize}, {24 * kChunkSize + 7, kChunkSize}, {3 * kChunkSize, 4093}};
    for (const auto& c : cases) {
        for (const std::size_t threads : {1, 3}) {
            SCOPED_TRACE(std::to_string(c.size) + " bytes, " + std::to_string(c.step) + " a read, " +
                         std::to_string(threads) + " threads");
            const Bytes input = Counting(c.size);
            MemorySource file(input, c.step);
            MemorySink output;
            SharedRun run;
            Works works(run, threads);
            cli::WorkInTurns(file, output, works.pointers);
            EXPECT_TRUE(output.bytes_ == Inverted(input)) << output.bytes_.size() << " bytes";
            // Up to a chunk's worth, the work stays on the caller's thread;
            // after a whole chunk a helper may be the one to find the end.
            if (c.size <= kChunkSize || threads == 1) {
                EXPECT_LE(run.workThreads.size(), 1u);
            }
            if (c.size < kChunkSize || threads == 1) {
                EXPECT_EQ(file.threads_.size(), 1u);
            }
            // Past many chunks the helpers have taken some of them.
            if (c.size > 20 * kChunkSize && threads > 1) {
                EXPECT_GT(run.workThreads.size(), 1u);
            }
        }
    }
}

// Where a chunk's own thread does not come for its turn at once (here: the
// writes are so short that the threads asleep for theirs wake too late), the
// thread that wrote the chunk before writes it, and the order holds.
TEST(ChunksInTurnTest, AChunkWhoseThreadIsLateIsWrittenByTheThreadBefore) {
    bool seen = false;
    for (int attempt = 0; attempt < 5 && !seen; ++attempt) {
        const Bytes input = Counting(2 * kChunkSize + 4000 * 64);
        MemorySource file(input, 64);
        MemorySink output;
        SharedRun run;
        Works works(run, 4);
        cli::WorkInTurns(file, output, works.pointers);
        EXPECT_TRUE(output.bytes_ == Inverted(input)) << output.bytes_.size() << " bytes";
        seen = run.deliveredByAnotherThread > 0;
    }
    EXPECT_TRUE(seen) << "every chunk waited for its own thread";
}

// Ends the test program, naming the run, when the run has not ended within
// the limit: a thread that sleeps through its wake-up would otherwise hang
// the suite until ctest's own timeout, and say nothing of where.
class Watchdog {
public:
    Watchdog(std::string what, std::chrono::seconds limit)
        : what_(std::move(what)), thread_([this, limit] {
              std::unique_lock lock(mutex_);
              if (changed_.wait_for(lock, limit, [this] { return done_; })) return;
              std::fprintf(stderr, "%s: still running after %lld s, a wake-up lost\n", what_.c_str(),
                           static_cast<long long>(limit.count()));
              std::abort();
          }) {}
    ~Watchdog() {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

private:
    std::string what_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool done_ = false;
    std::thread thread_;
};

// Hands out a chunk's worth at once, which the caller's thread takes alone,
// then `step` bytes at a time: turns of a few bytes each among the helpers.
class TinyReadsAfterAChunk final : public cli::ByteSource {
public:
    TinyReadsAfterAChunk(const Bytes& bytes, std::size_t step) : bytes_(bytes), step_(step) {}
    std::size_t Read(std::span<unsigned char> buffer) override {
        const std::size_t n = std::min({buffer.size(), at_ == 0 ? kChunkSize : step_, bytes_.size() - at_});
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), n, buffer.begin());
        at_ += n;
        return n;
    }

private:
    const Bytes& bytes_;
    std::size_t step_;
    std::size_t at_ = 0;
};

// Inverts each chunk at once: nothing but the turns themselves sets the pace.
class QuickWork final : public cli::ChunkWork {
public:
    void Work(std::span<const unsigned char> chunk, bool) override { result_ = Inverted(Bytes(chunk.begin(), chunk.end())); }
    void Deliver(cli::ByteSink& output) override { output.Write(result_); }

private:
    Bytes result_;
};

// Many runs of a few hundred turns of eight bytes each, among two to sixteen
// threads, so that threads go to sleep and are woken all the time, and many
// are asleep when the run stops: a wake-up lost leaves a thread asleep while
// the others wait for it, or the run waiting for it to end, and the run hangs.
TEST(ChunksInTurnTest, NoThreadSleepsThroughItsTurn) {
    const Bytes input = Counting(kChunkSize + 300 * 8);
    const Bytes expected = Inverted(input);
    for (int run = 0; run < 200; ++run) {
        const std::size_t threads = 2 + run % 15;
        const std::string what = "run " + std::to_string(run) + ", " + std::to_string(threads) + " threads";
        SCOPED_TRACE(what);
        const Watchdog watchdog(what, std::chrono::seconds(20));
        TinyReadsAfterAChunk file(input, 8);
        MemorySink output;
        std::vector<std::unique_ptr<cli::ChunkWork>> owned;
        std::vector<cli::ChunkWork*> works;
        for (std::size_t i = 0; i < threads; ++i) works.push_back(owned.emplace_back(std::make_unique<QuickWork>()).get());
        cli::WorkInTurns(file, output, works);
        EXPECT_TRUE(output.bytes_ == expected) << output.bytes_.size() << " bytes";
    }
}

TEST(ChunksInTurnTest, AFailedReadComesAfterEveryChunkBeforeIt) {
    for (const std::size_t failAfter : {std::size_t{0}, kChunkSize / 2, 2 * kChunkSize, 9 * kChunkSize + 3}) {
        SCOPED_TRACE("failing after " + std::to_string(failAfter));
        const Bytes input = Counting(16 * kChunkSize);
        MemorySource file(input, kChunkSize, failAfter);
        MemorySink output;
        SharedRun run;
        Works works(run, 3);
        EXPECT_THROW(cli::WorkInTurns(file, output, works.pointers), Failure);
        EXPECT_TRUE(output.bytes_ == Inverted(Bytes(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(failAfter))))
            << output.bytes_.size() << " bytes";
    }
}

TEST(ChunksInTurnTest, AFailedDeliveryOrWriteStopsTheRunThere) {
    const std::size_t chunks = 16;
    const struct {
        const char* what;
        std::size_t failDeliveryAt, failWriteAt;
    } cases[] = {{"the first delivery fails", 0, SIZE_MAX},
                 {"a later delivery fails", 9, SIZE_MAX},
                 {"a write fails", SIZE_MAX, 5 * kChunkSize + 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes input = Counting(chunks * kChunkSize);
        MemorySource file(input, kChunkSize);
        MemorySink output(c.failWriteAt);
        SharedRun run;
        run.failDeliveryAt = c.failDeliveryAt;
        Works works(run, 3);
        EXPECT_THROW(cli::WorkInTurns(file, output, works.pointers), Failure);
        const std::size_t chunksOut = std::min(c.failDeliveryAt, c.failWriteAt / kChunkSize);
        EXPECT_TRUE(output.bytes_ ==
                    Inverted(Bytes(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(chunksOut * kChunkSize))))
            << output.bytes_.size() << " bytes";
        EXPECT_EQ(run.deliveriesAfterTheFailure, 0u);
        EXPECT_EQ(output.writesAfterTheFailure_, 0);
    }
}

}  // namespace
}  // namespace tarvilon::test
