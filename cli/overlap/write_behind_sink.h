#pragma once
// The output of a run, lent a chunk at a time to be filled in place. Once a
// chunk's worth has gone out, the writing goes on on a thread of its own, a
// few chunks behind the caller, so that the system's copy into the output
// and the work on the next chunk go on at once.
//
// Until then every Fill is written at once, on the caller's thread: a small
// output is written without a thread. A failure of the other sink is raised
// by the next Room or by Finish; nothing after it is written. Only Finish
// tells that everything was written: without it, what is still waiting is
// dropped, as the run has failed.

#include <cstdint>
#include <exception>
#include <optional>
#include <thread>

#include "cli/streams/chunk_size.h"
#include "cli/overlap/chunk_ring.h"
#include "cli/streams/byte_stream.h"

namespace tarvilon::cli {

class WriteBehindSink {
public:
    explicit WriteBehindSink(ByteSink& output) : output_(output) {}
    ~WriteBehindSink();
    WriteBehindSink(const WriteBehindSink&) = delete;
    WriteBehindSink& operator=(const WriteBehindSink&) = delete;

    // Room for at least `atLeast` bytes (at most a chunk), valid until Fill.
    // Raises CliFailure.
    std::span<unsigned char> Room(std::size_t atLeast);
    // The first `size` bytes of the room are output.
    void Fill(std::size_t size);
    // Returns once every byte is output; raises the failure of any.
    void Finish();

private:
    void WriteBehind();
    void PassOn();  // the chunk being filled, to the thread
    void Join();
    [[noreturn]] void RaiseFailure();

    ByteSink& output_;
    ChunkBuffer buffer_;  // for the writes on the caller's thread
    std::uint64_t writtenHere_ = 0;
    std::optional<ChunkRing> ring_;
    std::thread writer_;
    std::span<unsigned char> chunk_;  // being filled, from the ring
    std::size_t filled_ = 0;          // of chunk_
    std::exception_ptr failure_;      // set by the thread before it ends
};

}  // namespace tarvilon::cli
