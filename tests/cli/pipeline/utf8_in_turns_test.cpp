// The chunk pipeline's UTF-8 conversions on several threads in turns: the
// same output and the same failures, at the same line and column, as on one
// thread, however the reads cut the input and however many chunks come
// first.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cli/report/cli_failure.h"
#include "cli/streams/chunk_size.h"
#include "cli/pipeline/chunk_pipeline.h"
#include "cli/pipeline/utf8_decryption.h"
#include "cli/pipeline/utf8_encryption.h"
#include "tests/cli/overlap/memory_streams.h"

namespace tarvilon::test {
namespace {

using cli::Drive;
using cli::kChunkSize;

// What a run gave: its output, and its failure's text ("" if none).
struct Outcome {
    Bytes output;
    std::string failure;
    bool operator==(const Outcome&) const = default;
};

Outcome Run(cli::ChunkStage& stage, const Bytes& input, std::size_t step, Drive drive) {
    MemorySource file(input, step);
    MemorySink output;
    try {
        cli::RunChunkPipeline(file, stage, output, drive);
    } catch (const cli::CliFailure& failure) {
        return {output.bytes_, failure.Text()};
    }
    return {output.bytes_, ""};
}

Outcome DecryptInTurns(const Bytes& cipher, std::size_t step) {
    cli::Utf8Decryption decryption("in");
    return Run(decryption, cipher, step, Drive::kInTurns);
}

Outcome EncryptInTurns(const Bytes& utf8, std::size_t step) {
    cli::Utf8Encryption encryption("in");
    return Run(encryption, utf8, step, Drive::kInTurns);
}

Outcome EncryptOnOneThread(const Bytes& utf8, std::size_t step) {
    cli::Utf8Encryption encryption("in");
    return Run(encryption, utf8, step, Drive::kOneThread);
}

// The UTF-8 of `cipher` as one thread makes it, converted in one call.
Bytes OnOneThread(const Bytes& cipher) {
    Bytes utf8(3 * cipher.size() + 64);
    const Utf8Step step = DecryptToUtf8(cipher, utf8);
    utf8.resize(step.produced);
    return utf8;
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

TEST(Utf8DecryptionInTurnsTest, GivesTheUtf8OfTheOneThreadConversion) {
    for (const std::size_t size : {std::size_t{0}, std::size_t{100}, kChunkSize + 1, 9 * kChunkSize + 77}) {
        for (const std::size_t step : {kChunkSize, std::size_t{4093}}) {
            SCOPED_TRACE(std::to_string(size) + " bytes, " + std::to_string(step) + " a read");
            const Bytes cipher = Text(size);
            const Outcome outcome = DecryptInTurns(cipher, step);
            EXPECT_EQ(outcome.failure, "");
            EXPECT_TRUE(outcome.output == OnOneThread(cipher)) << outcome.output.size() << " bytes";
        }
    }
}

TEST(Utf8DecryptionInTurnsTest, AByteWithNoCharacterIsNamedByItsPlaceInTheWholeInput) {
    const struct {
        const char* what;
        std::size_t at;          // where the byte that deciphers to 0x98 goes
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
        const Outcome outcome = DecryptInTurns(cipher, kChunkSize);
        EXPECT_EQ(outcome.failure, "line " + std::to_string(line) + ", column " + std::to_string(column) +
                                       ": byte 0x98 has no character in Windows-1251");
        // Everything before it is out, and nothing after.
        EXPECT_TRUE(outcome.output == Bytes(cipher.begin(), cipher.begin() + static_cast<std::ptrdiff_t>(c.at)))
            << outcome.output.size() << " bytes";
    }
}

// UTF-8 with characters of one, two and three bytes, lines among them.
Bytes Utf8Text(std::size_t cipherSize) { return OnOneThread(Text(cipherSize)); }

Bytes With(Bytes bytes, std::size_t at, std::initializer_list<unsigned char> inserted) {
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), inserted);
    return bytes;
}

// Where the reads end: a whole chunk, or a little less, so that the chunks'
// ends fall everywhere in the characters.
const std::size_t kSteps[] = {kChunkSize, kChunkSize - 1, 4093};

TEST(Utf8EncryptionInTurnsTest, GivesTheCipherOfTheOneThreadConversion) {
    const Bytes mark = {0xEF, 0xBB, 0xBF};
    const struct {
        const char* what;
        Bytes utf8;
    } cases[] = {
        {"nothing", {}},
        {"less than a chunk", Utf8Text(5000)},
        {"many chunks", Utf8Text(9 * kChunkSize + 77)},
        {"a byte order mark, dropped", With(Utf8Text(3 * kChunkSize), 0, {0xEF, 0xBB, 0xBF})},
        {"a byte order mark alone", mark},
    };
    for (const auto& c : cases) {
        for (const std::size_t step : kSteps) {
            SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(step) + " a read");
            const Outcome outcome = EncryptInTurns(c.utf8, step);
            EXPECT_EQ(outcome.failure, "");
            EXPECT_TRUE(outcome == EncryptOnOneThread(c.utf8, step)) << outcome.output.size() << " bytes";
        }
    }
    // The mark and a character read a byte at a time.
    const Bytes small = With(Utf8Text(300), 0, {0xEF, 0xBB, 0xBF});
    EXPECT_TRUE(EncryptInTurns(small, 1) == EncryptOnOneThread(small, kChunkSize));
}

TEST(Utf8EncryptionInTurnsTest, AFailureIsMetWhereTheOneThreadConversionMeetsIt) {
    const Bytes text = Utf8Text(6 * kChunkSize);
    // Just before a read's end, so that the character is cut by it.
    const std::size_t cut = 4 * kChunkSize - 1;
    const struct {
        const char* what;
        Bytes utf8;
    } cases[] = {
        {"an invalid byte in the first chunk", With(text, 1000, {0xFF})},
        {"an invalid byte chunks in", With(text, cut + 1, {0x80})},
        {"a character Windows-1251 lacks, cut by a read", With(text, cut, {0xE4, 0xB8, 0xAD})},
        {"a character outside the basic plane, cut by a read", With(text, cut - 1, {0xF0, 0x9F, 0x98, 0x80})},
        {"a character outside the basic plane, cut by a read after its third byte",
         With(Bytes(6 * kChunkSize, 'a'), cut - 2, {0xF0, 0x9F, 0x98, 0x80})},
        {"an encoded surrogate, cut by a read", With(text, cut, {0xED, 0xA0, 0x80})},
        {"a second byte order mark", With(With(text, 0, {0xEF, 0xBB, 0xBF}), 3, {0xEF, 0xBB, 0xBF})},
        {"a byte order mark that starts a later chunk",
         With(Bytes(4 * kChunkSize, 'a'), 2 * kChunkSize, {0xEF, 0xBB, 0xBF})},
        {"a character cut off by the end", With(text, text.size(), {0xD0})},
        {"a character cut short by another, at a read's end", With(text, cut - 1, {0x41, 0xD0, 0xF0, 0x9F})},
        {"a character cut short by an ASCII byte, at a read's end", With(text, cut - 1, {0x41, 0xE2, 0x82, 0x41})},
    };
    for (const auto& c : cases) {
        for (const std::size_t step : kSteps) {
            SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(step) + " a read");
            const Outcome oneThread = EncryptOnOneThread(c.utf8, step);
            const Outcome outcome = EncryptInTurns(c.utf8, step);
            EXPECT_NE(oneThread.failure, "");
            EXPECT_EQ(outcome.failure, oneThread.failure);
            EXPECT_TRUE(outcome.output == oneThread.output)
                << outcome.output.size() << " bytes, not " << oneThread.output.size();
        }
    }
}

}  // namespace
}  // namespace tarvilon::test
