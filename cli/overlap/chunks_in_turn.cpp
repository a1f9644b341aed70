#include "cli/overlap/chunks_in_turn.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "cli/streams/chunk_size.h"
#include "cli/overlap/start_thread.h"

namespace tarvilon::cli {
namespace {

constexpr std::uint64_t kStopped = ~std::uint64_t{0};

// The number of the next chunk to deliver, for the threads that wait for
// theirs. A write takes some hundred microseconds, about what waking a
// sleeping thread can take on a virtual machine, so the thread that is next
// looks again and again instead of sleeping (measured: sleeping at once made
// a run 1.2 times as long). The others sleep: where every processor is busy,
// threads that kept looking took the time of the one whose turn it was. They
// sleep on a condition variable, which every system's threads have
// (std::atomic's own wait lost a wake-up under wine).
class Turn {
public:
    std::uint64_t Now() const { return value_.load(std::memory_order_acquire); }

    // Until the turn is at least `index`, or the run has stopped (kStopped,
    // which is more than any). Returns where it is.
    std::uint64_t AwaitAtLeast(std::uint64_t index) {
        int looks = 0;
        for (;;) {
            const std::uint64_t now = Now();
            if (now >= index) return now;
            if (now + 1 == index && looks < kMostLooks) {
                ++looks;
                std::this_thread::yield();
            } else {
                SleepWhile(now);
            }
        }
    }

    // From chunk `index` to the next; only the thread delivering it calls.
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
    // No wake-up is lost: the sleeper counts itself in sleepers_ and then
    // looks at value_ again; whoever changes value_ changes it first and then
    // looks at sleepers_. Both pairs are sequentially consistent (the atomics'
    // default order, kept on purpose in SleepWhile, PassOn, Stop and
    // WakeSleepers), so of the two later looks at least one sees the other's
    // change: the sleeper sees the new value and does not sleep, or the waker
    // sees the sleeper and wakes it. A sleeper that is counted but has not
    // reached wait() yet holds mutex_, so the waker's empty lock waits for it.
    void SleepWhile(std::uint64_t now) {
        std::unique_lock lock(mutex_);
        // Counted before the value is looked at again: whoever changes it
        // next then sees a sleeper to wake.
        sleepers_.fetch_add(1);
        while (value_.load() == now) changed_.wait(lock);
        sleepers_.fetch_sub(1);
    }

    void WakeSleepers() {
        if (sleepers_.load() == 0) return;
        // A sleeper counted but not yet asleep holds the lock until it is.
        { const std::lock_guard lock(mutex_); }
        changed_.notify_all();
    }

    // About a millisecond: longer than a turn takes, unless the thread
    // whose turn it is has itself been put aside.
    static constexpr int kMostLooks = 2000;

    std::atomic<std::uint64_t> value_{0};
    std::atomic<int> sleepers_{0};
    std::mutex mutex_;
    std::condition_variable changed_;
};

// A chunk read and worked on, waiting for its delivery: where the thread that
// delivers the chunk before it finds it, should its own thread not come.
struct PendingChunk {
    ChunkWork* work = nullptr;
    bool worked = false;  // something to deliver
    bool last = false;
    std::exception_ptr failure;
    // The chunk's number and 1 while the above is set and nobody delivers
    // it, else 0. A thread takes a chunk by changing it from that number
    // to 0, so that it never takes one that has meanwhile been delivered
    // and followed by another in the same place.
    std::atomic<std::uint64_t> readyFor{0};

    bool Take(std::uint64_t index) {
        std::uint64_t expected = index + 1;
        return readyFor.compare_exchange_strong(expected, 0);
    }
};

// The protocol rests on these, which every change here must keep:
// - A thread holds at most one chunk that is not out: Step returns only once
//   the chunk it read has been delivered, by itself or by the thread before
//   it (DeliverAhead). So a thread's ChunkWork is worked on again only after
//   its last result was delivered, and that Deliver happened before the turn
//   passed on (PassOn's store) that the thread saw (AwaitAtLeast's acquire
//   load): the next Work sees everything the Deliver did, on whichever
//   thread it ran.
// - Chunk `index` goes to place index % threads, once chunk index - threads
//   is out; by the first rule no more than `threads` chunks wait at once.
// - A waiting chunk is delivered once: by its own thread or the one before
//   it, whichever takes it first (PendingChunk::Take).
// - Only the thread in the delivery turn writes, stops the run or sets
//   failure_.
class Turns {
public:
    Turns(ByteSource& input, ByteSink& output, ChunkCut* cut, std::size_t threads)
        : input_(input),
          output_(output),
          cut_(cut),
          pending_(std::make_unique<PendingChunk[]>(threads)),
          pendingSize_(threads) {}

    // One chunk read, worked on and delivered; false once there is nothing
    // more for this thread to do. `buffer` holds kChunkSize bytes and those
    // a cut may carry into the next chunk.
    bool Step(ChunkWork& work, std::span<unsigned char> buffer) {
        std::uint64_t index = 0;
        std::span<const unsigned char> chunk;
        bool last = false;
        std::exception_ptr failure;
        {
            // Whichever thread is ready reads next: no turn to wait for.
            const std::lock_guard reading(readLock_);
            if (inputDone_ || delivery_.Now() == kStopped) return false;
            index = nextRead_++;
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
        }
        if (!chunk.empty()) {
            try {
                work.Work(chunk, last);
            } catch (...) {  // out of memory, say: the run stops there
                failure = std::current_exception();
            }
        }

        // Its place is free once the chunk that had it before is out.
        if (index >= pendingSize_ && delivery_.AwaitAtLeast(index - pendingSize_ + 1) == kStopped) return false;
        PendingChunk& pending = pending_[index % pendingSize_];
        pending.work = &work;
        pending.worked = !chunk.empty();
        pending.last = last;
        pending.failure = failure;
        pending.readyFor.store(index + 1);
        work.AwaitsItsTurn();

        const std::uint64_t now = delivery_.AwaitAtLeast(index);
        if (now == kStopped) return false;
        if (now > index) return true;  // another thread delivered it
        if (!pending.Take(index)) return delivery_.AwaitAtLeast(index + 1) != kStopped;
        return DeliverTaken(index) && DeliverAhead(index + 1);
    }

    std::uint64_t BytesRead() const { return bytesRead_.load(std::memory_order_relaxed); }

    void RaiseFailure() {
        if (failure_) std::rethrow_exception(failure_);
    }

private:
    // Chunk `index`, its turn come and taken: delivered, and the turn
    // passed on. False if the run stopped there.
    bool DeliverTaken(std::uint64_t index) {
        PendingChunk& pending = pending_[index % pendingSize_];
        ChunkWork* const work = pending.work;
        const bool worked = pending.worked;
        const bool last = pending.last;
        const std::exception_ptr failure = std::exchange(pending.failure, nullptr);
        if (failure) return Stop(failure);
        if (worked) {
            try {
                work->Deliver(output_);
            } catch (...) {
                return Stop(std::current_exception());
            }
        }
        if (last || (worked && work->RunComplete())) return Stop(nullptr);
        delivery_.PassOn(index);
        return true;
    }

    // After a delivery, the chunks that follow, as long as they are ready
    // but their own threads do not come for them within a few microseconds:
    // where every processor is busy, a thread may wait long to run again,
    // and the run would wait with it for every chunk (measured, with a busy
    // loop for each processor: 5 to 12 times as long as without). The bytes
    // are then written from another core's cache, which is slower than from
    // one's own, but only then.
    bool DeliverAhead(std::uint64_t index) {
        for (;; ++index) {
            PendingChunk& pending = pending_[index % pendingSize_];
            const auto giveUp = std::chrono::steady_clock::now() + kOwnThreadsMoment;
            while (pending.readyFor.load() == index + 1 && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::yield();
            // Not ready yet (its thread delivers it when it is), or taken.
            if (!pending.Take(index)) return true;
            if (!DeliverTaken(index)) return false;
        }
    }

    // Called in the delivery turn: no other thread touches failure_ until
    // every thread has stopped.
    bool Stop(std::exception_ptr failure) {
        failure_ = failure;
        delivery_.Stop();
        return false;
    }

    // Under the read lock: the part of `bytes` worked on as this chunk, what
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

    static constexpr std::chrono::microseconds kOwnThreadsMoment{20};

    ByteSource& input_;
    ByteSink& output_;
    ChunkCut* const cut_;
    std::atomic<std::uint64_t> bytesRead_{0};

    // The reads, one at a time, in order.
    std::mutex readLock_;
    std::uint64_t nextRead_ = 0;
    bool inputDone_ = false;
    unsigned char carried_[kMostCarried] = {};
    std::size_t carriedSize_ = 0;

    // The deliveries. A thread holds at most one chunk that is not out, and
    // the chunks go out in order, so a place for each thread is enough.
    Turn delivery_;
    std::unique_ptr<PendingChunk[]> pending_;
    const std::size_t pendingSize_;
    std::exception_ptr failure_;
};

}  // namespace

void WorkInTurns(ByteSource& input, ByteSink& output, std::span<ChunkWork* const> works, ChunkCut* cut) {
    Turns turns(input, output, cut, works.size());
    ChunkBuffer buffer(kChunkSize + kMostCarried);
    bool more = true;
    while (more && turns.BytesRead() < kChunkSize) more = turns.Step(*works[0], buffer.Span());

    std::vector<std::thread> helpers;
    if (more) {
        // Room for all of them before one starts: a started thread that
        // found no room in the list would end the process, unjoined.
        helpers.reserve(works.size() - 1);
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

std::size_t ThreadsForWorkInTurns() { return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4); }

}  // namespace tarvilon::cli
