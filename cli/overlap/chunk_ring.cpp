/*
 * Both sides work on the chunks' bytes outside the lock; the mutex covers the counters, sizes and
 * flags, whose changes wake the waiting side. With filled_ 6 and emptied_ 3, three chunks are
 * full: Room lends place 6 % 4 = 2 and Next place 3 % 4 = 3.
 */
#include "cli/overlap/chunk_ring.h"

namespace tarvilon::cli {

std::span<unsigned char> ChunkRing::Room() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return closed_ || filled_ - emptied_ < kChunks; });
    if (closed_) return {};
    return chunks_[filled_ % kChunks].Span();
}

void ChunkRing::Fill(std::size_t size) {
    {
        std::lock_guard lock(mutex_);
        sizes_[filled_ % kChunks] = size;
        ++filled_;
    }
    changed_.notify_all();
}

void ChunkRing::End(std::exception_ptr failure) {
    {
        std::lock_guard lock(mutex_);
        ended_ = true;
        failure_ = std::move(failure);
    }
    changed_.notify_all();
}

std::optional<std::span<const unsigned char>> ChunkRing::Next() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return closed_ || ended_ || emptied_ < filled_; });
    if (closed_) return std::nullopt;
    // Tested before failure_, so full chunks still come out after End, whereas Close, tested
    // above, drops them.
    if (emptied_ < filled_) {
        const std::size_t at = emptied_ % kChunks;
        return chunks_[at].Span().first(sizes_[at]);
    }
    if (failure_) std::rethrow_exception(failure_);
    return std::nullopt;
}

void ChunkRing::Emptied() {
    std::size_t at;
    {
        std::lock_guard lock(mutex_);
        at = emptied_++ % kChunks;
    }
    changed_.notify_all();
    // Called without the lock, so the callback can itself call Room or Fill without deadlocking.
    if (handedBack_) handedBack_(chunks_[at].Span());
}

void ChunkRing::Close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    changed_.notify_all();
}

}  // namespace tarvilon::cli
