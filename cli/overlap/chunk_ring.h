#pragma once
// A few chunk buffers handed round between two threads: one fills them, the
// other empties them, in the order they were filled. The filling side ends
// the stream, with the failure that stopped it if one did: the emptying side
// meets it after the chunks before it. Either side can close the ring to
// stop both at once: the filling side then gets no more room, and the
// emptying side no more chunks.

#include <array>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <span>

#include "cli/streams/chunk_size.h"

namespace tarvilon::cli {

class ChunkRing {
public:
    // Four chunks: one being filled, one being emptied and two waiting,
    // which covers the jitter of either side at 1 MiB of memory.
    static constexpr std::size_t kChunks = 4;

    // Told, on the emptying side, of each chunk Emptied gives back, once the
    // filling side may have it: a test runs that side at exactly that moment
    // and so finds a chunk given back while it is still read.
    using HandedBack = std::function<void(std::span<const unsigned char> chunk)>;

    explicit ChunkRing(HandedBack handedBack = {}) : handedBack_(std::move(handedBack)) {}
    ChunkRing(const ChunkRing&) = delete;
    ChunkRing& operator=(const ChunkRing&) = delete;

    // The filling side. Room waits for an empty chunk and is empty once the
    // ring is closed; Fill hands the first `size` bytes of it on. End says
    // that nothing follows, with the failure that stopped the filling side,
    // if one did.
    std::span<unsigned char> Room();
    void Fill(std::size_t size);
    void End(std::exception_ptr failure = nullptr);

    // The emptying side. Next waits for the oldest full chunk; at the end it
    // raises the filling side's failure or returns nothing, as it does once
    // the ring is closed. Emptied gives the chunk back.
    std::optional<std::span<const unsigned char>> Next();
    void Emptied();

    void Close();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::array<ChunkBuffer, kChunks> chunks_;
    std::size_t sizes_[kChunks] = {};
    std::size_t filled_ = 0;   // chunks filled so far; the next to fill is filled_ % kChunks
    std::size_t emptied_ = 0;  // chunks emptied so far
    bool ended_ = false;
    bool closed_ = false;
    std::exception_ptr failure_;
    HandedBack handedBack_;
};

}  // namespace tarvilon::cli
