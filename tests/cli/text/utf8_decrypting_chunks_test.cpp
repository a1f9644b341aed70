// Decrypting to UTF-8 on several threads: the same UTF-8 as the one-thread
// conversion, and a byte with no character named by the line and column it
// has in the whole input, however many chunks and lines come before it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cli/cli_failure.h"
#include "cli/input/chunk_size.h"
#include "cli/overlap/chunks_in_turn.h"
#include "cli/text/utf8_decrypting_chunks.h"
#include "cli/text/utf8_decrypting_sink.h"
#include "cli/overlap/write_behind_sink.h"
#include "tests/cli/overlap/memory_streams.h"

namespace tarvilon::test {
namespace {

using cli::kChunkSize;

// The UTF-8 of `cipher` as the one-thread conversion makes it.
Bytes OnOneThread(const Bytes& cipher) {
    MemorySink sink;
    cli::WriteBehindSink room(sink, cli::Overlap::kNone);
    cli::Utf8DecryptingSink decrypting(room, "in");
    decrypting.Write(cipher);
    room.Finish();
    return sink.bytes_;
}

// Runs `cipher` through three threads; the failure's text, or "" if none.
std::string InTurns(const Bytes& cipher, std::size_t step, MemorySink& output) {
    MemorySource file(cipher, step);
    cli::Utf8DecryptingChunks run("in");
    std::vector<std::unique_ptr<cli::ChunkWork>> owned;
    std::vector<cli::ChunkWork*> works;
    for (int i = 0; i < 3; ++i) works.push_back(owned.emplace_back(run.NewWork()).get());
    try {
        cli::WorkInTurns(file, output, works);
    } catch (const cli::CliFailure& failure) {
        return failure.Text();
    }
    return "";
}

// Every byte value, Cyrillic most of all, in lines of changing length.
Bytes Text(std::size_t size) {
    Bytes text(size);
    for (std::size_t i = 0; i < size; ++i) {
        const std::size_t n = i * 2654435761u >> 7;
        text[i] = n % 23 == 0 ? '\n' : static_cast<unsigned char>(n % 5 ? 0xC0 + n % 64 : n % 256);
        if (text[i] == 0x98) text[i] = ' ';
    }
    return text;
}

TEST(Utf8DecryptingChunksTest, GivesTheUtf8OfTheOneThreadConversion) {
    for (const std::size_t size : {std::size_t{0}, std::size_t{100}, kChunkSize + 1, 9 * kChunkSize + 77}) {
        for (const std::size_t step : {kChunkSize, std::size_t{4093}}) {
            SCOPED_TRACE(std::to_string(size) + " bytes, " + std::to_string(step) + " a read");
            const Bytes cipher = Text(size);
            MemorySink output;
            EXPECT_EQ(InTurns(cipher, step, output), "");
            EXPECT_TRUE(output.bytes_ == OnOneThread(cipher)) << output.bytes_.size() << " bytes";
        }
    }
}

TEST(Utf8DecryptingChunksTest, AByteWithNoCharacterIsNamedByItsPlaceInTheWholeInput) {
    const struct {
        const char* what;
        std::size_t at;       // where the byte that deciphers to 0x98 goes
        std::size_t lineLength;  // of the lines before it; 0: one long line
    } cases[] = {
        {"in the first chunk", 1000, 40},
        {"many chunks and lines in", 7 * kChunkSize + 5, 40},
        {"first in a chunk, after a line break", 5 * kChunkSize, 64},
        {"on a line that began chunks before", 6 * kChunkSize + 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes cipher(c.at + 2 * kChunkSize, 'a');
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i < c.at; ++i) {
            const bool lineEnds = c.lineLength != 0 && i % c.lineLength == c.lineLength - 1;
            cipher[i] = lineEnds ? '\n' : 'a';
            line += lineEnds;
            column = lineEnds ? 1 : column + 1;
        }
        cipher[c.at] = 0x98;
        MemorySink output;
        EXPECT_EQ(InTurns(cipher, kChunkSize, output), "line " + std::to_string(line) + ", column " +
                                                           std::to_string(column) +
                                                           ": byte 0x98 has no character in Windows-1251");
        // Everything before it is out, and nothing after.
        EXPECT_TRUE(output.bytes_ == Bytes(cipher.begin(), cipher.begin() + static_cast<std::ptrdiff_t>(c.at)))
            << output.bytes_.size() << " bytes";
    }
}

}  // namespace
}  // namespace tarvilon::test
