// --utf8: round trips, the errors with their line and column (and that an
// error writes nothing, to a file or to standard output), and what decryption
// makes of bytes that are no letters.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/report/cli_failure.h"
#include "cli/pipeline/chunk_pipeline.h"
#include "cli/pipeline/utf8_decryption.h"
#include "cli/pipeline/utf8_encryption.h"
#include "engine/substitution_maps.h"
#include "tests/cli/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::test {
namespace {

const std::string kUtf8 = std::string(TARVILON_CLI_FIXTURES) + "/letter-utf8.txt";

TEST(Utf8Test, EncryptingAndDecryptingGivesTheTextBack) {
    // The fixture has no Latin capitals or digits, which would not survive.
    TempDir dir;
    const ProgramResult there = RunCliProgram({"encrypt", "--utf8", "-o", dir.File("enc"), kUtf8});
    ASSERT_EQ(there.exitCode, 0) << there.standardError;
    const ProgramResult back = RunCliProgram({"decrypt", "--utf8"}, InputFrom(dir.File("enc")));
    ASSERT_EQ(back.exitCode, 0) << back.standardError;
    EXPECT_EQ(back.standardOutput, ReadBytes(kUtf8));
    // And with the window's count rule: the padding comes back as bytes 26.
    const ProgramResult counted = RunCliProgram({"encrypt", "--utf8", "-n", "400", kUtf8});
    WriteBytes(dir.File("counted"), counted.standardOutput);
    const ProgramResult countedBack = RunCliProgram({"decrypt", "--utf8", "-n", "400", dir.File("counted")});
    Bytes expected = ReadBytes(kUtf8);
    expected.resize(expected.size() + (400 - 180), 26);  // 180 characters in the letter
    EXPECT_EQ(countedBack.standardOutput, expected);
}

TEST(Utf8Test, DecryptionWritesControlBytesAsTheSameCharacters) {
    Bytes controls;
    for (int b = 0; b < 0x20; ++b) controls.push_back(static_cast<unsigned char>(b));
    controls.push_back(0x7F);
    TempDir dir;
    WriteBytes(dir.File("in"), controls);
    const ProgramResult run = RunCliProgram({"decrypt", "--utf8", dir.File("in")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardOutput, controls);
}

TEST(Utf8Test, ALeadingByteOrderMarkIsDropped) {
    TempDir dir;
    WriteBytes(dir.File("in"), ToBytes("\xEF\xBB\xBF\xD0\xB0 \xEF\xBB\xBF"));  // BOM, "а ", BOM
    const ProgramResult run = RunCliProgram({"encrypt", "--utf8", dir.File("in")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.standardError,
              "tarvilon-cli: " + dir.File("in") + ": line 1, column 3: character U+FEFF has no Windows-1251 form\n");
    WriteBytes(dir.File("in"), ToBytes("\xEF\xBB\xBF\xD0\xB0"));
    EXPECT_EQ(RunCliProgram({"encrypt", "--utf8", dir.File("in")}).standardOutput, ToBytes("A"));
}

struct ErrorCase {
    const char* what;
    const char* command;
    std::string input;
    int line;
    std::string rest;  // of the message, after "line N, "
};

const ErrorCase kErrors[] = {
    {"a byte that starts no character", "encrypt", "ok\nab\xFF", 2, "column 3: invalid UTF-8 (byte 0xFF)"},
    {"columns count characters, not bytes", "encrypt", "\xD1\x91\xD1\x91\xD1\x91\xE4\xB8\xAD", 1,
     "column 4: character U+4E2D has no Windows-1251 form"},
    {"a character outside the basic plane", "encrypt", "\r\n\r\nhi \xF0\x9F\x98\x80", 3,
     "column 4: character U+1F600 has no Windows-1251 form"},
    {"a character below U+1000, in four digits", "encrypt", "x\xC4\x81", 1,
     "column 2: character U+0101 has no Windows-1251 form"},
    {"an overlong form", "encrypt", "a\xC0\xAF", 1, "column 2: invalid UTF-8 (byte 0xC0)"},
    {"an encoded surrogate", "encrypt", "\xED\xA0\x80", 1, "column 1: invalid UTF-8 (byte 0xED)"},
    {"a continuation byte alone", "encrypt", "\n\n\n\x80", 4, "column 1: invalid UTF-8 (byte 0x80)"},
    {"a character cut off by the end", "encrypt", "\xD0\xB0\xD0", 1, "column 2: incomplete UTF-8 character at the end"},
    {"the byte Windows-1251 leaves unassigned", "decrypt", "AB\nC\x98", 2,
     "column 2: byte 0x98 has no character in Windows-1251"},
};

TEST(Utf8Test, AnUnconvertibleCharacterIsNamedByLineAndColumnAndNothingIsWritten) {
    for (const ErrorCase& c : kErrors) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // A first line longer than the program's chunk: the error comes after
        // output has begun.
        Bytes input((1u << 20) + 3, 'a');
        input.push_back('\n');
        const Bytes rest = ToBytes(c.input);
        input.insert(input.end(), rest.begin(), rest.end());
        WriteBytes(dir.File("in"), input);
        WriteBytes(dir.File("out"), ToBytes("previous"));
        const std::string message = "line " + std::to_string(c.line + 1) + ", " + c.rest + "\n";

        const ProgramResult toFile = RunCliProgram({c.command, "--utf8", "-o", dir.File("out"), dir.File("in")});
        EXPECT_EQ(toFile.exitCode, 1);
        EXPECT_EQ(toFile.standardError, "tarvilon-cli: " + dir.File("in") + ": " + message);
        EXPECT_EQ(ReadBytes(dir.File("out")), ToBytes("previous"));
        EXPECT_EQ(FolderEntries(dir.path()), (std::vector<std::string>{"in", "out"}));

        const ProgramResult toStandardOutput = RunCliProgram({c.command, "--utf8"}, InputFrom(dir.File("in")));
        EXPECT_EQ(toStandardOutput.exitCode, 1);
        EXPECT_EQ(toStandardOutput.standardError, "tarvilon-cli: standard input: " + message);
        EXPECT_EQ(toStandardOutput.standardOutput.size(), 0u);
    }
}

// A FIFO (or a device) cannot take back what it was given: its reader gets
// no byte of a run that fails, though the characters before the failing one
// were converted.
TEST(Utf8Test, AFifoGetsNoByteOfARunThatFails) {
    for (const ErrorCase& c : kErrors) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        WriteBytes(dir.File("in"), ToBytes(c.input));
        ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
        // Open first, so that the program's open for writing finds a reader.
        const int reader = open(dir.File("fifo").c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        const ProgramResult run = RunCliProgram({c.command, "--utf8", "-o", dir.File("fifo"), dir.File("in")});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.standardError,
                  "tarvilon-cli: " + dir.File("in") + ": line " + std::to_string(c.line) + ", " + c.rest + "\n");
        char got[4096];
        EXPECT_EQ(read(reader, got, sizeof got), 0) << "the reader got bytes";
        close(reader);
    }
}

// From a pipe, or with a count, decryption goes on one thread, byte by
// byte through the conversion as the reads come: the byte that deciphers to
// 0x98 is named by its place in the whole input all the same, reads and
// lines before it.
TEST(Utf8Test, DecryptingAsTheInputComesNamesTheUnassignedByteByItsPlace) {
    // Lines of changing length, then the byte, past several reads of a pipe.
    Bytes input;
    std::size_t line = 1, column = 1;
    for (std::size_t n = 0; input.size() < 300000; ++n) {
        input.insert(input.end(), n % 151, 'a');
        input.push_back('\n');
        ++line;
    }
    input.insert(input.end(), 37, 'b');
    column += 37;
    input.push_back(0x98);
    input.insert(input.end(), 5000, 'c');
    const std::string message = "tarvilon-cli: standard input: line " + std::to_string(line) + ", column " +
                                std::to_string(column) + ": byte 0x98 has no character in Windows-1251\n";
    const struct {
        const char* what;
        std::vector<std::string> options;
        bool fromPipe;  // else standard input is the file
    } cases[] = {
        {"from a pipe", {}, true},
        {"with a count", {"-n", "400000"}, false},
        {"from a pipe with a count", {"-n", "400000"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        WriteBytes(dir.File("in"), input);
        ProgramIo io = InputFrom(dir.File("in"));
        if (c.fromPipe) io.launcher = {"sh", "-c", "cat '" + dir.File("in") + "' | \"$0\" \"$@\""};
        std::vector<std::string> args{"decrypt", "--utf8"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const ProgramResult run = RunCliProgram(args, io);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.standardError, message);
        EXPECT_EQ(run.standardOutput.size(), 0u);
    }
}

TEST(Utf8Test, WithACountOnlyTheCharactersUsedAreChecked) {
    TempDir dir;
    WriteBytes(dir.File("in"), ToBytes("\xD0\xB0\xD0\xB1\xFF"));  // "аб", then a byte that is no UTF-8
    const ProgramResult run = RunCliProgram({"encrypt", "--utf8", "-n", "2", dir.File("in")});
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_EQ(run.standardOutput, ToBytes("AB"));
}

// A count with --utf8 ends its data at the first character 26 or at its
// last character, and checks nothing after that end: what follows is no
// failure, even in the bytes read with the data (an invalid byte followed by
// more, so that no read leaves it for later). A failure before the end
// stops the run as without a count.
TEST(Utf8Test, ACountChecksTheCharactersUpToTheEndOfItsDataAndNothingAfter) {
    const std::string kA(400'000, 'A');  // past a chunk, so the end falls in a later one
    const struct {
        const char* what;
        const char* command;
        std::string count;
        std::string input;
        std::string output;   // written when the run succeeds
        std::string failure;  // else the message after "line 1, "
    } cases[] = {
        {"invalid UTF-8 after the 26", "encrypt", "5", "\xD0\xB0\x1A\xFFz", "A\x1A\x1A\x1A\x1A", ""},
        {"invalid UTF-8 just after the count", "encrypt", "2", "\xD0\xB0\xD0\xB1\xFFz", "AB", ""},
        {"invalid UTF-8 before the 26", "encrypt", "5", "\xD0\xB0\xFF\x1A", "", "column 2: invalid UTF-8 (byte 0xFF)"},
        {"a character cut short by the 26", "encrypt", "2", "\xD0\xB0\xD0\x1A", "",
         "column 2: invalid UTF-8 (byte 0xD0)"},
        {"a character cut off by the end, within the count", "encrypt", "2", "\xD0\xB0\xD0", "",
         "column 2: incomplete UTF-8 character at the end"},
        {"a character cut off by the end, after the count", "encrypt", "1", "\xD0\xB0\xD0", "A", ""},
        {"a byte order mark, then the 26", "encrypt", "3", "\xEF\xBB\xBF\x1A\xFFz", "\x1A\x1A\x1A", ""},
        {"a 26 a chunk in, invalid UTF-8 after it", "encrypt", "400002", "\x1A\xFFz", "", ""},
        {"an unassigned byte after the 26", "decrypt", "3", "\x1A\x98", "\x1A\x1A\x1A", ""},
        {"an unassigned byte after the count", "decrypt", "1", "A\x98", "\xD0\xB0", ""},
        {"an unassigned byte within the count", "decrypt", "2", "A\x98", "",
         "column 2: byte 0x98 has no character in Windows-1251"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const bool pastAChunk = c.count == "400002";
        WriteBytes(dir.File("in"), ToBytes(pastAChunk ? "\xD0\xB0" + kA + c.input : c.input));
        const ProgramResult run = RunCliProgram({c.command, "--utf8", "-n", c.count, dir.File("in")});
        if (!c.failure.empty()) {
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.standardError, "tarvilon-cli: " + dir.File("in") + ": line 1, " + c.failure + "\n");
            EXPECT_EQ(run.standardOutput.size(), 0u);
            continue;
        }
        EXPECT_EQ(run.exitCode, 0) << run.standardError;
        if (pastAChunk) {
            Bytes expected = ToBytes("A");
            for (const char a : kA) expected.push_back(EncryptChar(static_cast<unsigned char>(a)));
            expected.push_back(26);
            EXPECT_TRUE(run.standardOutput == expected) << run.standardOutput.size() << " bytes";
        } else {
            EXPECT_EQ(run.standardOutput, ToBytes(c.output));
        }
    }
}

// What a run gave: its output, and its failure's text ("" if none).
struct Outcome {
    Bytes output;
    std::string failure;
    bool operator==(const Outcome&) const = default;
};

// Keeps what it is given.
class CollectingSink final : public cli::ByteSink {
public:
    void Write(std::span<const unsigned char> bytes) override {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    }
    Bytes bytes_;
};

// Hands out its bytes a few at a time, as a pipe may.
class TrickleSource final : public cli::ByteSource {
public:
    TrickleSource(Bytes bytes, std::size_t step) : bytes_(std::move(bytes)), step_(step) {}
    std::size_t Read(std::span<unsigned char> buffer) override {
        const std::size_t n = std::min({buffer.size(), step_, bytes_.size() - at_});
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), n, buffer.begin());
        at_ += n;
        return n;
    }

private:
    Bytes bytes_;
    std::size_t step_;
    std::size_t at_ = 0;
};

Outcome RunOnOneThread(cli::ChunkStage& stage, const Bytes& input, std::size_t step) {
    TrickleSource trickle(input, step);
    CollectingSink sink;
    try {
        cli::RunChunkPipeline(trickle, stage, sink, cli::Drive::kOneThread);
    } catch (const cli::CliFailure& failure) {
        return {sink.bytes_, failure.Text()};
    }
    return {sink.bytes_, ""};
}

TEST(Utf8Test, CharactersSplitAcrossReadsConvertAndKeepTheirPositions) {
    const Bytes utf8 = ReadBytes(kUtf8);
    const Bytes expected = ReadBytes(std::string(TARVILON_CLI_FIXTURES) + "/letter-1251.enc");
    for (std::size_t step : {1u, 2u, 3u, 5u, 9u, 4093u}) {
        SCOPED_TRACE(std::to_string(step) + " bytes a read");
        cli::Utf8Encryption encryption("in");
        EXPECT_EQ(RunOnOneThread(encryption, utf8, step), (Outcome{expected, ""}));
        cli::Utf8Decryption decryption("in");
        EXPECT_EQ(RunOnOneThread(decryption, expected, step), (Outcome{utf8, ""}));

        Bytes bad = utf8;
        bad.insert(bad.end(), {0xD0, 0xB0, 0xE4, 0xB8, 0xAD});  // "а中" on the sixth line
        cli::Utf8Encryption failing("in");
        const Outcome outcome = RunOnOneThread(failing, bad, step);
        EXPECT_EQ(outcome.failure, "line 6, column 2: character U+4E2D has no Windows-1251 form");
        Bytes before = expected;
        before.push_back(EncryptChar(0xE0));  // "а", which comes before it
        EXPECT_EQ(outcome.output, before);
    }
}

// Only the start of a mark, and then the end: no mark, but a character cut
// off, as any other. From a file, a pipe, with a count, and a byte a read.
TEST(Utf8Test, AnInputThatIsOnlyTheStartOfAByteOrderMarkIsACharacterCutOff) {
    for (const std::string start : {"\xEF", "\xEF\xBB"}) {
        SCOPED_TRACE(testing::PrintToString(start));
        TempDir dir;
        WriteBytes(dir.File("in"), ToBytes(start));
        const std::string message = "line 1, column 1: incomplete UTF-8 character at the end";
        ProgramIo fromPipe;
        fromPipe.launcher = {"sh", "-c", "cat '" + dir.File("in") + "' | \"$0\" \"$@\""};
        const struct {
            const char* what;
            std::vector<std::string> args;
            ProgramIo io;
            std::string name;
        } runs[] = {
            {"a file", {"encrypt", "--utf8", dir.File("in")}, {}, dir.File("in")},
            {"a pipe", {"encrypt", "--utf8"}, fromPipe, "standard input"},
            {"with a count", {"encrypt", "--utf8", "-n", "3", dir.File("in")}, {}, dir.File("in")},
        };
        for (const auto& run : runs) {
            SCOPED_TRACE(run.what);
            const ProgramResult result = RunCliProgram(run.args, run.io);
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_EQ(result.standardError, "tarvilon-cli: " + run.name + ": " + message + "\n");
            EXPECT_EQ(result.standardOutput.size(), 0u);
        }
        for (const std::size_t step : {1u, 2u}) {
            cli::Utf8Encryption encryption("in");
            EXPECT_EQ(RunOnOneThread(encryption, ToBytes(start), step), (Outcome{{}, message})) << step;
        }
    }
}

}  // namespace
}  // namespace tarvilon::test
