// The program as a user runs it: each mode against committed fixtures, both
// ends through files and through standard input and output, and the exit codes.
// letter-1251.enc was made with `LC_ALL=C tr` and the pairing, letter-1251.txt
// with iconv from letter-utf8.txt, so none of them comes from this program.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/program/run_cli.h"
#include "engine/substitution_maps.h"
#include "tests/cli/support/run_program.h"
#include "tests/cli/support/small_texts.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::test {
namespace {

struct ModeCase {
    std::vector<std::string> options;
    std::string input;
    std::string expected;
};

const ModeCase kModes[] = {
    {{"encrypt"}, kLetter1251, kLetterCipher},
    {{"decrypt"}, kLetterCipher, kLetter1251},
    {{"encrypt", "--utf8"}, kLetterUtf8, kLetterCipher},
    {{"decrypt", "--utf8"}, kLetterCipher, kLetterUtf8},
};

std::string Describe(const ModeCase& c) { return testing::PrintToString(c.options) + " " + c.input; }

TEST(ModesTest, EachModeTurnsItsFixtureIntoTheOtherFromFileToFile) {
    for (const ModeCase& c : kModes) {
        TempDir dir;
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"-o", dir.File("out"), c.input});
        const ProgramResult run = RunCliProgram(args);
        EXPECT_EQ(run.exitCode, 0) << Describe(c) << run.standardError;
        EXPECT_EQ(run.standardError, "") << Describe(c);
        EXPECT_EQ(run.standardOutput, Bytes{}) << Describe(c);
        EXPECT_EQ(ReadBytes(dir.File("out")), ReadBytes(c.expected)) << Describe(c);
        EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"out"}) << Describe(c);
    }
}

// The file at `path`, `times` over.
Bytes RepeatedFile(const std::string& path, int times) {
    return Repeated(ReadBytes(path), static_cast<std::size_t>(times));
}

TEST(ModesTest, WhereNoThreadMayStartEachModeStillRunsOnOne) {
    if (geteuid() != 0)
        GTEST_SKIP() << "limits the program's processes as nobody, which needs the suite to run as root";
    for (const ModeCase& c : kModes) {
        TempDir dir;
        ProgramIo io = AsNobody(dir);
        // Past a few chunks, so that the run would take threads: to read
        // ahead and write behind, or to convert UTF-8 in turns.
        const int times = static_cast<int>((3u << 20) / ReadBytes(c.input).size()) + 1;
        WriteBytes(dir.File("in"), RepeatedFile(c.input, times));
        ASSERT_EQ(chmod(dir.File("in").c_str(), 0644), 0);
        // One process for nobody: the program itself, and no thread more.
        // (A build with LeakSanitizer checks for leaks at the end on a thread
        // of its own, which the limit forbids too: that check is left out.)
        io.launcher.insert(io.launcher.end(),
                           {"env", "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1", "prlimit", "--nproc=1"});
        std::vector<std::string> args = c.options;
        args.push_back(dir.File("in"));
        const ProgramResult run = RunCliProgram(args, io);
        EXPECT_EQ(run.exitCode, 0) << Describe(c) << run.standardError;
        EXPECT_TRUE(run.standardOutput == RepeatedFile(c.expected, times))
            << Describe(c) << run.standardOutput.size() << " bytes";
    }
}

TEST(ModesTest, EachModeReadsStandardInputAndWritesStandardOutput) {
    for (const ModeCase& c : kModes) {
        for (const std::vector<std::string>& ends : {std::vector<std::string>{}, {"-", "-o", "-"}}) {
            std::vector<std::string> args = c.options;
            args.insert(args.end(), ends.begin(), ends.end());
            const ProgramResult run = RunCliProgram(args, InputFrom(c.input));
            EXPECT_EQ(run.exitCode, 0) << Describe(c) << run.standardError;
            EXPECT_EQ(run.standardOutput, ReadBytes(c.expected)) << Describe(c);
        }
    }
}

TEST(ModesTest, WithoutACountEveryByteIsMappedAndNothingAddedOrDropped) {
    // Every byte value, 26 and 0 among them, many times over and past many
    // of the program's chunks, so that their edges fall inside the data.
    Bytes input;
    for (std::size_t i = 0; i < (9u << 20) + 4099; ++i) input.push_back(static_cast<unsigned char>(i * 7 + i / 256));
    TempDir dir;
    WriteBytes(dir.File("in"), input);
    for (TCipherDirection direction : {TCipherDirection::cdEncrypt, TCipherDirection::cdDecrypt}) {
        Bytes expected;
        for (unsigned char b : input) expected.push_back(CipherMap(direction)[b]);
        const char* command = direction == TCipherDirection::cdEncrypt ? "encrypt" : "decrypt";
        const ProgramResult run = RunCliProgram({command, dir.File("in")});
        EXPECT_EQ(run.exitCode, 0) << run.standardError;
        EXPECT_TRUE(run.standardOutput == expected) << command << ": " << run.standardOutput.size() << " bytes";
    }
}

TEST(ModesTest, StandardInputIsReadFromWhereItStands) {
    // As after `(read line; tarvilon-cli encrypt) < file`: the first line is gone.
    TempDir dir;
    WriteBytes(dir.File("in"), ToBytes("skip\n\xE0\xE1 \xE2"));
    const int input = open(dir.File("in").c_str(), O_RDONLY);
    const int output = open(dir.File("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_EQ(lseek(input, 5, SEEK_SET), 5);
    cli::CliEnvironment environment{SystemOsCalls(), input, output, 2, false, dir.path()};
    const std::vector<std::string> args{"encrypt"};
    EXPECT_EQ(cli::RunCli(args, environment), 0);
    close(input);
    close(output);
    EXPECT_EQ(ReadBytes(dir.File("out")), ToBytes("AB9C"));
}

TEST(ModesTest, AnEmptyInputGivesAnEmptyOutput) {
    for (const char* command : {"encrypt", "decrypt"}) {
        const ProgramResult run = RunCliProgram({command});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.standardOutput, Bytes{});
    }
}

TEST(ModesTest, ExitCodesAndMessagesTellUsageErrorsFromFailures) {
    const struct {
        std::vector<std::string> args;
        int exitCode;
        std::string error;  // standard error, whole
    } cases[] = {
        {{}, 2, "tarvilon-cli: missing command: encrypt or decrypt\nTry 'tarvilon-cli --help' for more information.\n"},
        {{"encrypt", "-n", "0"},
         2,
         "tarvilon-cli: count '0' is not a whole number from 1 up\nTry 'tarvilon-cli --help' for more information.\n"},
        {{"cipher", "x"},
         2,
         "tarvilon-cli: unknown command 'cipher': use encrypt or decrypt\nTry 'tarvilon-cli --help' for more "
         "information.\n"},
        {{"encrypt", "/nonexistent-input.txt"}, 1, "tarvilon-cli: /nonexistent-input.txt: File not found\n"},
        {{"encrypt", "/nonexistent/in.txt"}, 1, "tarvilon-cli: /nonexistent/in.txt: Invalid filename\n"},
        {{"decrypt", "/etc/passwd/in"}, 1, "tarvilon-cli: /etc/passwd/in: Invalid filename\n"},
        {{"encrypt", "/"}, 1, "tarvilon-cli: /: File access denied\n"},
        {{"encrypt", "--help"}, 0, ""},
        {{"--version"}, 0, ""},
    };
    for (const auto& c : cases) {
        const ProgramResult run = RunCliProgram(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << testing::PrintToString(c.args);
        EXPECT_EQ(run.standardError, c.error) << testing::PrintToString(c.args);
        if (c.exitCode != 0) {
            EXPECT_EQ(run.standardOutput, Bytes{}) << testing::PrintToString(c.args);
        }
    }
}

TEST(ModesTest, HelpShowsTheUsageWithAnExampleAndVersionTheVersion) {
    const ProgramResult help = RunCliProgram({"--help"});
    const std::string text(help.standardOutput.begin(), help.standardOutput.end());
    EXPECT_TRUE(text.starts_with("Usage: tarvilon-cli encrypt|decrypt")) << text;
    EXPECT_NE(text.find("Examples:\n  tarvilon-cli encrypt --utf8 -o letter.enc letter.txt"), std::string::npos);
    const ProgramResult version = RunCliProgram({"--version"});
    EXPECT_EQ(std::string(version.standardOutput.begin(), version.standardOutput.end()),
              "tarvilon-cli " TARVILON_VERSION "\n");
}

// A UTF-8 text enciphered without --utf8 is named on standard error; the
// bytes and the exit code are the run's as ever. Nothing for a Windows-1251
// text, for --utf8, or for a decryption.
TEST(ModesTest, AUtf8TextEncipheredByteByByteIsToldOfAndOtherwiseUntouched) {
    const std::string hint = "reads as UTF-8 text: enciphered byte by byte, it is barely changed; --utf8 converts it\n";
    const Bytes utf8 = ReadBytes(kLetterUtf8);
    const Bytes byteMapped = [&] {
        Bytes mapped = utf8;
        for (unsigned char& b : mapped) b = EncryptChar(b);
        return mapped;
    }();
    const struct {
        std::vector<std::string> args;
        ProgramIo io;
        std::string error;
    } cases[] = {
        {{"encrypt", kLetterUtf8}, {}, "tarvilon-cli: " + kLetterUtf8 + ": " + hint},
        {{"encrypt"}, InputFrom(kLetterUtf8), "tarvilon-cli: standard input: " + hint},
        {{"encrypt", "--utf8", kLetterUtf8}, {}, ""},
        {{"encrypt", kLetter1251}, {}, ""},
        {{"decrypt", kLetterUtf8}, {}, ""},
    };
    for (const auto& c : cases) {
        const ProgramResult run = RunCliProgram(c.args, c.io);
        EXPECT_EQ(run.exitCode, 0) << testing::PrintToString(c.args);
        EXPECT_EQ(run.standardError, c.error) << testing::PrintToString(c.args);
    }
    EXPECT_EQ(RunCliProgram({"encrypt", kLetterUtf8}).standardOutput, byteMapped);
}

TEST(ModesTest, AFailingStandardOutputIsReported) {
    const ProgramResult run = RunCliProgram({"encrypt", kLetter1251}, OutputTo("/dev/full"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.standardError, "tarvilon-cli: standard output: I/O error 28 (No space left on device)\n");
    const ProgramResult help = RunCliProgram({"--help"}, OutputTo("/dev/full"));
    EXPECT_EQ(help.exitCode, 1);
}

TEST(ModesTest, NoProgressLineWhenStandardErrorIsNoTerminal) {
    // Large enough for a progress line on a terminal.
    TempDir dir;
    Bytes big(40u << 20, 0xE0);
    WriteBytes(dir.File("big"), big);
    const ProgramResult run = RunCliProgram({"encrypt", "-o", dir.File("out"), dir.File("big")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardError, "");
}

}  // namespace
}  // namespace tarvilon::test
