#pragma once
// A whole input worked on by several threads at once, a chunk each, with the
// reads and the writes taken in turn, in the input's order. A thread reads
// the next chunk into a buffer of its own, works on it there while the
// others read and write, and writes what it made once every chunk before it
// is out. Each write then copies from the cache its bytes were just made in.
// Measured on tmpfs, a thread that only wrote, copying what another core
// had made, took about 1.2 times as long as writing bytes of its own, and
// the writes (which the file system takes one at a time) bound the run.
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

#include "cli/input/byte_stream.h"

namespace tarvilon::cli {

// The work on one chunk, on one thread at a time.
class ChunkWork {
public:
    virtual ~ChunkWork() = default;
    // Works on the next chunk (never empty), keeping the result for
    // Deliver. Runs beside the other threads' work, so touches nothing but
    // its own. Does not raise: a failure found is kept for Deliver.
    virtual void Work(std::span<const unsigned char> chunk) = 0;
    // Writes the result of the last Work to `output`, and raises what it
    // found. Called for one chunk at a time, in the input's order, so it may
    // carry state shared by all from one chunk to the next.
    virtual void Deliver(ByteSink& output) = 0;
};

// Reads `input` to its end and delivers every chunk to `output`, with one
// work per thread: works[0] on the caller's thread, the others each on a
// thread of its own. Raises the first failure in the input's order.
void WorkInTurns(ByteSource& input, ByteSink& output, std::span<ChunkWork* const> works);

// How many threads a run gains by: the writes, one at a time, bound it
// once two others read and work beside the one writing.
std::size_t ThreadsForWorkInTurns();

}  // namespace tarvilon::cli
