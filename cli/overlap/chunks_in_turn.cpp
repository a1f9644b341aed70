#include "cli/overlap/chunks_in_turn.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "cli/input/chunk_size.h"
#include "cli/overlap/start_thread.h"

namespace tarvilon::cli {
namespace {

class Turns {
public:
    Turns(ByteSource& input, ByteSink& output) : input_(input), output_(output) {}

    // One chunk read, worked on and delivered; false once there is nothing
    // more for this thread to do.
    bool Step(ChunkWork& work, std::span<unsigned char> buffer) {
        std::uint64_t index = 0;
        std::size_t got = 0;
        std::exception_ptr failure;
        {
            const std::lock_guard reading(readLock_);
            if (inputDone_) return false;
            index = nextRead_++;
            try {
                got = input_.Read(buffer);
            } catch (...) {
                failure = std::current_exception();
            }
            inputDone_ = got == 0;  // at the end, or failed
            bytesRead_ += got;
        }
        if (got != 0) {
            try {
                work.Work(buffer.first(got));
            } catch (...) {  // out of memory, say: the run stops there
                failure = std::current_exception();
            }
        }

        if (!AwaitTurn(index)) return false;
        if (got == 0 || failure) return Stop(failure);
        try {
            work.Deliver(output_);
        } catch (...) {
            return Stop(std::current_exception());
        }
        turn_.store(index + 1, std::memory_order_release);
        turn_.notify_all();
        return true;
    }

    std::uint64_t BytesRead() {
        const std::lock_guard reading(readLock_);
        return bytesRead_;
    }

    void RaiseFailure() {
        if (failure_) std::rethrow_exception(failure_);
    }

private:
    // False if the run stopped first. A write takes a few hundred
    // microseconds, about what waking a sleeping thread can take on a
    // virtual machine, so the next in turn first looks again for a while:
    // measured, sleeping at once made the run 1.2 times as long.
    bool AwaitTurn(std::uint64_t index) {
        for (int looks = 0;; ++looks) {
            const std::uint64_t now = turn_.load(std::memory_order_acquire);
            if (now == index) return true;
            if (now == kStopped) return false;
            if (looks < kLooksBeforeSleeping) {
                std::this_thread::yield();
            } else {
                turn_.wait(now, std::memory_order_acquire);
            }
        }
    }

    // Called in turn: no other thread touches failure_ until it is seen.
    bool Stop(std::exception_ptr failure) {
        failure_ = failure;
        turn_.store(kStopped, std::memory_order_release);
        turn_.notify_all();
        return false;
    }

    static constexpr std::uint64_t kStopped = ~std::uint64_t{0};
    static constexpr int kLooksBeforeSleeping = 2000;

    ByteSource& input_;
    ByteSink& output_;

    std::mutex readLock_;  // the reads, one at a time, in order
    bool inputDone_ = false;
    std::uint64_t nextRead_ = 0;
    std::uint64_t bytesRead_ = 0;

    std::atomic<std::uint64_t> turn_{0};  // whose delivery is next, or kStopped
    std::exception_ptr failure_;
};

}  // namespace

void WorkInTurns(ByteSource& input, ByteSink& output, std::span<ChunkWork* const> works) {
    Turns turns(input, output);
    ChunkBuffer buffer;
    bool more = true;
    while (more && turns.BytesRead() < kChunkSize) more = turns.Step(*works[0], buffer.Span());

    std::vector<std::thread> helpers;
    if (more) {
        for (ChunkWork* work : works.subspan(1)) {
            std::thread helper;
            // Its buffer is made on its own thread, in memory near its core.
            if (!StartThread(helper, [&turns, work] {
                    ChunkBuffer own;
                    while (turns.Step(*work, own.Span())) {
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
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 3);
}

}  // namespace tarvilon::cli
