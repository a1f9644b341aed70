#pragma once
// Sources and sinks that lend the memory their bytes lie in, so that the
// work of a run is done where the bytes are, without copying them first:
// a whole file goes from the chunk it was read into straight into the chunk
// it is written from.

#include <cstddef>
#include <span>

#include "cli/streams/byte_stream.h"

namespace tarvilon::cli {

// Whether a stream may move its system calls to a thread of its own once a
// chunk's worth has gone by, or makes every call on the caller's thread.
enum class Overlap { kNone, kOnceLarge };

class ChunkSource : public ByteSource {
public:
    // The next bytes where they lie; empty only at the end. They stay
    // valid until Consume. Raises CliFailure.
    virtual std::span<const unsigned char> Lend() = 0;
    // Done with the first `size` bytes of what Lend gave.
    virtual void Consume(std::size_t size) = 0;

    // As a plain source: a copy of what Lend gives.
    std::size_t Read(std::span<unsigned char> buffer) final;
};

class ChunkSink : public ByteSink {
public:
    // Room for at least `atLeast` bytes (at most a chunk), valid until Fill.
    // Raises CliFailure.
    virtual std::span<unsigned char> Room(std::size_t atLeast) = 0;
    // The first `size` bytes of the room are output.
    virtual void Fill(std::size_t size) = 0;
    // Returns once every byte is output; raises the failure of any.
    virtual void Finish() = 0;

    // As a plain sink: the bytes copied into its room.
    void Write(std::span<const unsigned char> bytes) final;
};

}  // namespace tarvilon::cli
