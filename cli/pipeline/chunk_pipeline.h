#pragma once
// The one way a run's bytes go from its input to its output: read a chunk at
// a time, turned into output by one stage (chunk_stage.h: the byte map, or a
// UTF-8 conversion that does the substitution on the way), and written. How
// much of it goes on at once is a choice of how the pipeline is driven; the
// output, its failures and where each is found are those of one thread
// doing it all: a failure is raised after every byte before it is out, and
// nothing after it is written. Memory is a few chunks, whatever the input's
// size.

#include <cstdint>
#include <optional>

#include "cli/pipeline/chunk_stage.h"
#include "cli/streams/byte_stream.h"

namespace tarvilon::cli {

enum class Drive {
    // Everything on the caller's thread. For a pipe or a terminal, which
    // gives its bytes at its writer's pace, which threads do not change
    // (measured: they made a run between pipes slower), and for a count.
    kOneThread,
    // A whole regular file, in chunks of their own by up to four threads
    // that take turns reading and writing them (chunks_in_turn.h): for the
    // UTF-8 conversions, the heavier part there.
    kInTurns,
    // A whole regular file, read ahead and written behind each on a thread
    // of its own (read_ahead_source.h, write_behind_sink.h), the stage
    // between them converting from the chunk read into the chunk written:
    // for the byte map. Only for a stage that does not cut its chunks.
    kReadAheadWriteBehind,
};

// Converts the whole input, or with `count` (not with
// kReadAheadWriteBehind) by the window's rule for a count of characters:
// the first `count` characters of the input go through the stage; the data
// ends at the end of the input or at its first character 26, and a shorter
// input is padded with 26 up to the count, so the output always holds
// exactly `count` characters. For counts of 1 to 127 the bytes are exactly
// those the window writes; a large count is streamed, padding included.
// Only the characters used are checked: a failure after the data's end is
// none. Nothing is read once the count is reached; a source that reads no
// further than that (counted_input_source.h) is the caller's.
void RunChunkPipeline(ByteSource& input, ChunkStage& stage, ByteSink& output, Drive drive,
                      std::optional<std::uint64_t> count = std::nullopt);

}  // namespace tarvilon::cli
