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
#include "tests/support/test_time_limit.h"

namespace tarvilon::test {
namespace {

using cli::kChunkSize;

Bytes Inverted(Bytes bytes) {
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(~b);
    return bytes;
}

// How long a test's thread waits for another to come where it must: bounded,
// so that a run whose threads never meet so fails its expectations instead of
// hanging; far beyond any pause the system gives a thread.
std::chrono::seconds Patience() { return TestTimeLimit() / 2; }

// What the works of one run share: the threads they worked on, and
// whether a delivery ever came out of order (the chunks it delivered, which
// it numbers as it goes, in a state only Deliver touches).
struct SharedRun {
    std::mutex mutex;
    std::condition_variable threadCame;
    std::set<std::thread::id> workThreads;
    // Where set, the caller's thread works on its second chunk only once a
    // helper has worked on one: however late the system runs the helpers,
    // they take part.
    bool awaitAHelper = false;
    std::size_t delivered = 0;
    std::size_t failDeliveryAt = SIZE_MAX;  // the delivery that raises
    std::size_t deliveriesAfterTheFailure = 0;
    bool failed = false;
};

// Inverts each chunk into a buffer of its own, taking a little longer on
// some chunks than on others so that the threads overtake one another.
class InvertingWork final : public cli::ChunkWork {
public:
    // `caller`: the work of the caller's thread, works[0].
    InvertingWork(SharedRun& run, bool caller) : run_(run), caller_(caller) {}
    void Work(std::span<const unsigned char> chunk, bool) override {
        {
            std::unique_lock lock(run_.mutex);
            run_.workThreads.insert(std::this_thread::get_id());
            run_.threadCame.notify_all();
            if (run_.awaitAHelper && caller_ && worked_ == 1)
                run_.threadCame.wait_for(lock, Patience(), [this] { return run_.workThreads.size() > 1; });
        }
        result_ = Inverted(Bytes(chunk.begin(), chunk.end()));
        if (++worked_ % 3 == 0) std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    void Deliver(cli::ByteSink& output) override {
        if (run_.failed) ++run_.deliveriesAfterTheFailure;
        if (run_.delivered++ == run_.failDeliveryAt) {
            run_.failed = true;
            throw Failure("work failed");
        }
        output.Write(result_);
    }

private:
    SharedRun& run_;
    const bool caller_;
    Bytes result_;
    int worked_ = 0;
};

struct Works {
    Works(SharedRun& run, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            pointers.push_back(owned.emplace_back(std::make_unique<InvertingWork>(run, i == 0)).get());
    }
    std::vector<std::unique_ptr<cli::ChunkWork>> owned;
    std::vector<cli::ChunkWork*> pointers;
};

TEST(ChunksInTurnTest, EveryChunkIsDeliveredOnceAndInOrder) {
    const struct {
        std::size_t size, step;
    } cases[] = {{0, kChunkSize},
                 {1, kChunkSize},
                 {kChunkSize - 1, kChunkSize},
                 {kChunkSize, kChunkSize},
                 {kChunkSize + 1, kChunkSize},
                 {24 * kChunkSize + 7, kChunkSize},
                 {3 * kChunkSize, 4093}};
    for (const auto& c : cases) {
        for (const std::size_t threads : {1, 3}) {
            SCOPED_TRACE(std::to_string(c.size) + " bytes, " + std::to_string(c.step) + " a read, " +
                         std::to_string(threads) + " threads");
            const Bytes input = Counting(c.size);
            MemorySource file(input, c.step);
            MemorySink output;
            SharedRun run;
            // Past many chunks the helpers take some of them.
            const bool helpersTakePart = c.size > 20 * kChunkSize && threads > 1;
            run.awaitAHelper = helpersTakePart;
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
            if (helpersTakePart) {
                EXPECT_GT(run.workThreads.size(), 1u);
            }
        }
    }
}

// Two threads: the chunk before the late one is delivered only once the late
// chunk's thread is held, between its chunk made ready and its wait for the
// turn (where the system may put a thread aside); it is let go only once its
// chunk is out. The chunks know their numbers from their first bytes.
class LateThreadRun {
public:
    static constexpr unsigned char kLate = 2;  // chunk 0 goes through before the helper starts

    // Each chunk begins with its number.
    static Bytes Input() {
        Bytes input = Counting(5 * kChunkSize);
        for (std::size_t chunk = 0; chunk < 5; ++chunk) input[chunk * kChunkSize] = static_cast<unsigned char>(chunk);
        return input;
    }

    class NumberedWork final : public cli::ChunkWork {
    public:
        explicit NumberedWork(LateThreadRun& run) : run_(run) {}
        void Work(std::span<const unsigned char> chunk, bool) override {
            number_ = chunk[0];
            result_ = Inverted(Bytes(chunk.begin(), chunk.end()));
            workedOn_ = std::this_thread::get_id();
        }
        void AwaitsItsTurn() override {
            if (number_ == kLate) run_.HoldTheLateThread();
        }
        void Deliver(cli::ByteSink& output) override {
            if (number_ == kLate - 1) run_.AwaitTheLateThreadHeld();
            output.Write(result_);
            if (number_ == kLate) run_.LateChunkOut(std::this_thread::get_id() != workedOn_);
        }

    private:
        LateThreadRun& run_;
        unsigned char number_ = 0;
        Bytes result_;
        std::thread::id workedOn_;
    };

    bool held_ = false, out_ = false, outByAnotherThread_ = false;

private:
    void HoldTheLateThread() {
        std::unique_lock lock(mutex_);
        held_ = true;
        changed_.notify_all();
        changed_.wait_for(lock, Patience(), [this] { return out_; });
    }
    void AwaitTheLateThreadHeld() {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, Patience(), [this] { return held_; });
    }
    void LateChunkOut(bool byAnotherThread) {
        const std::lock_guard lock(mutex_);
        out_ = true;
        outByAnotherThread_ = byAnotherThread;
        changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
};

// Where a chunk's own thread does not come for its turn at once, the thread
// that wrote the chunk before writes it, and the order holds.
TEST(ChunksInTurnTest, AChunkWhoseThreadIsLateIsWrittenByTheThreadBefore) {
    const Bytes input = LateThreadRun::Input();
    MemorySource file(input, kChunkSize);
    MemorySink output;
    LateThreadRun run;
    LateThreadRun::NumberedWork caller(run), helper(run);
    cli::ChunkWork* const works[] = {&caller, &helper};
    cli::WorkInTurns(file, output, works);
    EXPECT_TRUE(output.bytes_ == Inverted(input)) << output.bytes_.size() << " bytes";
    EXPECT_TRUE(run.held_) << "the late chunk's thread never came to its turn";
    EXPECT_TRUE(run.out_ && run.outByAnotherThread_) << "the late chunk waited for its own thread";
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
    void Work(std::span<const unsigned char> chunk, bool) override {
        result_ = Inverted(Bytes(chunk.begin(), chunk.end()));
    }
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
        for (std::size_t i = 0; i < threads; ++i)
            works.push_back(owned.emplace_back(std::make_unique<QuickWork>()).get());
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
        EXPECT_TRUE(output.bytes_ ==
                    Inverted(Bytes(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(failAfter))))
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
