#pragma once
// A whole input worked on by several threads at once, a chunk each, with the
// reads and the writes taken in turn, in the input's order. A thread reads
// the next chunk into a buffer of its own, works on it there while the
// others read and write, and writes what it made once every chunk before it
// is out. Each write then copies from the cache its bytes were just made in.
// (Where a thread is not given a processor in time, the thread that wrote
// the chunk before writes its chunk for it: the run goes on at the pace of
// the threads that run.)
// Measured on tmpfs, decrypting to UTF-8 with a thread that only wrote,
// copying what another core had converted, took 1.1 times as long; the
// writes, which the file system takes one at a time, bound that run.
//
// Only what no other thread touches is worked on at once: the reads, the
// writes and whatever a chunk passes on to the next (a position in the
// text, say) go one at a time, in order. So the output, its failures and
// the place each is found are those of one thread working alone:
// - a failure of the input is raised after every chunk before it is out;
// - a failure found in the work, or of the output, stops the run there, and
//   nothing after it is written.
//
// The helper threads start only after a chunk's worth has gone through on
// the caller's thread, so a small input makes its calls on that thread
// alone. Where the system allows no more threads, the caller does it all.

#include <cstddef>
#include <span>

#include "cli/streams/byte_stream.h"
#include "cli/streams/chunk_size.h"

namespace tarvilon::cli {

// The work on one chunk, on one thread at a time. A work is given its next
// chunk only once its last result has been delivered (perhaps by another
// thread), and everything that delivery did is seen by the next Work: its
// result buffer needs no lock.
class ChunkWork {
public:
    virtual ~ChunkWork() = default;
    // Works on the next chunk (never empty), keeping the result for
    // Deliver; `last` if the input ends with it. Runs beside the other
    // threads' work, so touches nothing but its own. Does not raise: a
    // failure found is kept for Deliver.
    virtual void Work(std::span<const unsigned char> chunk, bool last) = 0;
    // Writes the result of the last Work to `output`, and raises what it
    // found. Called for one chunk at a time, in the input's order, so it may
    // carry state shared by all from one chunk to the next.
    virtual void Deliver(ByteSink& output) = 0;
    // Asked after each Deliver: whether the run has all it needs though the
    // input may go on (a count of characters reached, say). Nothing more is
    // then read or delivered, and the run ends without a failure.
    virtual bool RunComplete() const { return false; }
    // Called on the work's thread once the result of its Work waits for
    // delivery, just before the thread waits for the turn to deliver it.
    // The thread delivering the chunk before may deliver it meanwhile, so
    // this touches nothing Deliver touches. The program's works do nothing
    // here; the tests hold a thread here, as the system may put one aside,
    // to make it late for its turn.
    virtual void AwaitsItsTurn() {}
};

// Where a chunk may end, for an input whose characters take more than a
// byte: a character cut by the end of a read goes whole into the next chunk.
class ChunkCut {
public:
    virtual ~ChunkCut() = default;
    // Of `bytes` (what was read, after what the last chunk carried), the
    // part to work on as one chunk: what comes before it is dropped, what
    // comes after it (at most kMostCarried bytes, and none at the input's
    // end) goes to the front of the next chunk. Called one chunk at a time,
    // in the input's order.
    virtual std::span<const unsigned char> Take(std::span<const unsigned char> bytes, bool inputEnd) = 0;
};

// Reads `input` to its end (or until a work says the run is complete) and
// delivers every chunk to `output`, with one work per thread: works[0] on
// the caller's thread, the others each on a thread of its own. With one
// work the caller does it all, a chunk read, worked on and written at a
// time, and takes no lock another thread waits for. Chunks end where `cut` says, or anywhere without one.
// Raises the first failure in the input's order.
void WorkInTurns(ByteSource& input, ByteSink& output, std::span<ChunkWork* const> works, ChunkCut* cut = nullptr);

// How many threads a run gains by, as many as the processor runs at once up
// to four. Measured on tmpfs: the UTF-8 conversions took 1.5 (two threads),
// 1.2 (three) and 1.0 (four) times as long as with five or six, beyond
// which the reads and writes, one at a time, bound them.
std::size_t ThreadsForWorkInTurns();

}  // namespace tarvilon::cli
