#pragma once
// The input of a run, read a chunk at a time and lent where it lies. For a
// regular file the reading goes on on a thread of its own, a few chunks
// ahead of the caller, so that the system's copy of the next chunk out of
// the page cache and the work on the last one go on at once.
//
// That thread starts only after a chunk's worth has been read on the
// caller's thread, so a small input is read without one. Only a file whose
// reads end by themselves may be read ahead: a pipe or a terminal could
// keep the thread waiting after the caller has stopped.
//
// A failure of the file (or of the check at its end) is raised after every
// byte that came before it, as it would be without the thread.

#include <cstdint>
#include <optional>
#include <thread>

#include "cli/streams/chunk_size.h"
#include "cli/overlap/chunk_ring.h"
#include "cli/streams/byte_stream.h"

namespace tarvilon::cli {

class ReadAheadSource {
public:
    // `handedBack`: for tests, the read-ahead ring's (chunk_ring.h).
    explicit ReadAheadSource(ByteSource& file, ChunkRing::HandedBack handedBack = {})
        : file_(file), handedBack_(std::move(handedBack)) {}
    // Stops the thread; the file is not read after that.
    ~ReadAheadSource();
    ReadAheadSource(const ReadAheadSource&) = delete;
    ReadAheadSource& operator=(const ReadAheadSource&) = delete;

    // The next bytes where they lie; empty only at the end. They stay
    // valid until Consume. Raises CliFailure.
    std::span<const unsigned char> Lend();
    // Done with the first `size` bytes of what Lend gave.
    void Consume(std::size_t size);

private:
    void ReadAhead();

    ByteSource& file_;
    ChunkRing::HandedBack handedBack_;
    ChunkBuffer buffer_;  // for the reads on the caller's thread
    std::span<const unsigned char> lent_;
    bool lentFromRing_ = false;
    bool ended_ = false;
    std::uint64_t readHere_ = 0;
    std::optional<ChunkRing> ring_;
    std::thread reader_;
};

}  // namespace tarvilon::cli
