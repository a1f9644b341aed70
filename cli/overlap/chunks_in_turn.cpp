#include "cli/overlap/chunks_in_turn.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

#include "cli/input/chunk_size.h"
#include "cli/overlap/start_thread.h"

namespace tarvilon::cli {
namespace {

// Whose turn it is, by chunk number, for the threads that wait for theirs.
// A read or a write takes some hundred microseconds, about what waking a
// sleeping thread can take on a virtual machine, so a thread first looks
// again for a while before it sleeps: measured, sleeping at once made the
// run 1.2 times as long. It sleeps on a condition variable, which every
// system's threads have (std::atomic's own wait lost a wake-up under wine).
class Turn {
public:
    static constexpr std::uint64_t kStopped = ~std::uint64_t{0};

    // Until it is chunk `index`'s turn; false if the run stopped first.
    bool Await(std::uint64_t index) {
        for (int looks = 0; looks < kLooksBeforeSleeping; ++looks) {
            const std::uint64_t now = value_.load(std::memory_order_acquire);
            if (now == index || now == kStopped) return now == index;
            std::this_thread::yield();
        }
        std::unique_lock lock(mutex_);
        // Counted before the value is looked at again: whoever changes it
        // next then sees a sleeper to wake.
        sleepers_.fetch_add(1);
        std::uint64_t now = value_.load();
        while (now != index && now != kStopped) {
            changed_.wait(lock);
            now = value_.load();
        }
        sleepers_.fetch_sub(1);
        return now == index;
    }

    // From chunk `index` to the next, unless the run has stopped meanwhile.
    void PassOn(std::uint64_t index) {
        std::uint64_t expected = index;
        value_.compare_exchange_strong(expected, index + 1);
        WakeSleepers();
    }

    void Stop() {
        value_.store(kStopped);
        WakeSleepers();
    }

private:
    void WakeSleepers() {
        if (sleepers_.load() == 0) return;
        // A sleeper counted but not yet asleep holds the lock until it is.
        { const std::lock_guard lock(mutex_); }
        changed_.notify_all();
    }

    static constexpr int kLooksBeforeSleeping = 2000;

    std::atomic<std::uint64_t> value_{0};
    std::atomic<int> sleepers_{0};
    std::mutex mutex_;
    std::condition_variable changed_;
};

class Turns {
public:
    Turns(ByteSource& input, ByteSink& output, ChunkCut* cut) : input_(input), output_(output), cut_(cut) {}

    // One chunk read, worked on and delivered; false once there is nothing
    // more for this thread to do. `buffer` holds kChunkSize bytes and those
    // a cut may carry into the next chunk.
    bool Step(ChunkWork& work, std::span<unsigned char> buffer) {
        const std::uint64_t index = tickets_.fetch_add(1, std::memory_order_relaxed);
        if (!readTurn_.Await(index)) return false;
        if (inputDone_) {
            readTurn_.PassOn(index);
            return false;
        }
        std::span<const unsigned char> chunk;
        bool last = false;
        std::exception_ptr failure;
        std::copy_n(carried_, carriedSize_, buffer.begin());
        try {
            const std::size_t got = input_.Read(buffer.subspan(carriedSize_, kChunkSize));
            bytesRead_.fetch_add(got, std::memory_order_relaxed);
            last = got == 0;
            chunk = Cut(buffer.first(carriedSize_ + got), last);
        } catch (...) {
            failure = std::current_exception();
            last = true;
        }
        inputDone_ = last;
        readTurn_.PassOn(index);

        if (!chunk.empty()) {
            try {
                work.Work(chunk, last);
            } catch (...) {  // out of memory, say: the run stops there
                failure = std::current_exception();
            }
        }

        if (!deliveryTurn_.Await(index)) return false;
        if (failure) return Stop(failure);
        if (!chunk.empty()) {
            try {
                work.Deliver(output_);
            } catch (...) {
                return Stop(std::current_exception());
            }
        }
        if (last) return Stop(nullptr);
        deliveryTurn_.PassOn(index);
        return true;
    }

    std::uint64_t BytesRead() const { return bytesRead_.load(std::memory_order_relaxed); }

    void RaiseFailure() {
        if (failure_) std::rethrow_exception(failure_);
    }

private:
    // Called in the delivery turn: no other thread touches failure_ until
    // every thread has stopped.
    bool Stop(std::exception_ptr failure) {
        failure_ = failure;
        readTurn_.Stop();
        deliveryTurn_.Stop();
        return false;
    }

    // In the read turn: the part of `bytes` worked on as this chunk, what
    // follows it carried into the next.
    std::span<const unsigned char> Cut(std::span<const unsigned char> bytes, bool inputEnd) {
        std::span<const unsigned char> chunk = bytes;
        if (cut_ && !bytes.empty()) chunk = cut_->Take(bytes, inputEnd);
        const auto rest = bytes.subspan(static_cast<std::size_t>(chunk.data() + chunk.size() - bytes.data()));
        if (rest.size() > kMostCarried || (inputEnd && !rest.empty()))
            throw std::logic_error("a chunk's cut carries more than it may");
        carriedSize_ = rest.size();
        std::copy(rest.begin(), rest.end(), carried_);
        return chunk;
    }

    ByteSource& input_;
    ByteSink& output_;
    ChunkCut* const cut_;

    std::atomic<std::uint64_t> tickets_{0};  // a chunk's number, taken before its read
    std::atomic<std::uint64_t> bytesRead_{0};

    // The read turn's: the reads go one at a time, in order.
    Turn readTurn_;
    bool inputDone_ = false;
    unsigned char carried_[kMostCarried] = {};
    std::size_t carriedSize_ = 0;

    // The delivery turn's.
    Turn deliveryTurn_;
    std::exception_ptr failure_;
};

}  // namespace

void WorkInTurns(ByteSource& input, ByteSink& output, std::span<ChunkWork* const> works, ChunkCut* cut) {
    Turns turns(input, output, cut);
    ChunkBuffer buffer(kChunkSize + kMostCarried);
    bool more = true;
    while (more && turns.BytesRead() < kChunkSize) more = turns.Step(*works[0], buffer.Span());

    std::vector<std::thread> helpers;
    if (more) {
        for (ChunkWork* work : works.subspan(1)) {
            std::thread helper;
            // Its buffer is made on its own thread, in memory near its core;
            // without the memory for one, it takes no part.
            if (!StartThread(helper, [&turns, work] {
                    try {
                        ChunkBuffer own(kChunkSize + kMostCarried);
                        while (turns.Step(*work, own.Span())) {
                        }
                    } catch (const std::bad_alloc&) {
                    }
                }))
                break;
            helpers.push_back(std::move(helper));
        }
    }
    while (more) more = turns.Step(*works[0], buffer.Span());
    for (std::thread& helper : helpers) helper.join();
    turns.RaiseFailure();
}

std::size_t ThreadsForWorkInTurns() {
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
}

}  // namespace tarvilon::cli
