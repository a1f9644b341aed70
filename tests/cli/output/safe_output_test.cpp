// Nothing lost: the output never replaces its own input, and an output file is
// replaced only by a complete result. A full disk, a failing call anywhere in
// the run, or a signal leaves an existing output as it was and no temporary
// file behind.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_failure.h"
#include "cli/run_cli.h"
#include "engine/substitution_maps.h"
#include "runtime/io_error_text.h"
#include "tests/cli/support/fault_injecting_file_system_calls.h"
#include "tests/cli/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::test {
namespace {

using Names = std::vector<std::string>;

const Bytes kPlain = ToBytes("\xEF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0.");  // "привет, мир."
const Bytes kPlainUtf8 = ToBytes("\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80.");
const Bytes kCipher = ToBytes("PQICFS89MIQ7");
const Bytes kPrevious = ToBytes("previous output");

TEST(SafeOutputTest, TheInputIsNeverItsOwnOutputByAnyName) {
    const struct {
        const char* how;
        std::vector<std::string> args;  // "in", "out": names in the test's folder
        bool inputFromStandardInput;
        bool outputToStandardOutput;
        const char* name;  // in the message
    } cases[] = {
        {"the same name", {"-o", "in", "in"}, false, false, "in"},
        {"a symbolic link", {"-o", "link", "in"}, false, false, "link"},
        {"a hard link", {"-o", "hard", "in"}, false, false, "hard"},
        {"the input through a link", {"-o", "in", "link"}, false, false, "in"},
        {"standard input redirected from it", {"-o", "in"}, true, false, "in"},
        {"standard output appending to it", {"in"}, false, true, "standard output"},
        {"standard output appending to it, --utf8", {"--utf8", "in"}, false, true, "standard output"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        TempDir dir;
        WriteBytes(dir.File("in"), kPlain);
        ASSERT_EQ(symlink("in", dir.File("link").c_str()), 0);
        ASSERT_EQ(link(dir.File("in").c_str(), dir.File("hard").c_str()), 0);
        std::vector<std::string> args{"encrypt"};
        for (const std::string& a : c.args) args.push_back(a == "-o" || a == "--utf8" ? a : dir.File(a));
        ProgramIo io;
        if (c.inputFromStandardInput) io.standardInput = dir.File("in");
        if (c.outputToStandardOutput) {
            io.standardOutput = dir.File("in");
            io.appendToOutput = true;
        }
        const std::string name = c.outputToStandardOutput ? c.name : dir.File(c.name);

        const ProgramResult run = RunCliProgram(args, io);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.standardError, "tarvilon-cli: " + name + ": Input and output are the same file\n");
        EXPECT_EQ(ReadBytes(dir.File("in")), kPlain);
        EXPECT_EQ(FolderEntries(dir.path()), (Names{"hard", "in", "link"}));
    }
}

TEST(SafeOutputTest, AFullDeviceFailsTheRunAndAFolderThatCannotTakeTheFileToo) {
    const struct {
        std::vector<std::string> options;
        std::string output;  // "dir/": in the test's folder
        std::string text;
    } cases[] = {
        {{}, "/dev/full", "I/O error 28 (No space left on device)"},
        {{"--utf8"}, "/dev/full", "I/O error 28 (No space left on device)"},  // held back, then copied
        {{"-n", "5"}, "/dev/full", "I/O error 28 (No space left on device)"},
        {{}, "dir/missing/out", "Invalid filename"},  // a folder that is not there
        {{}, "dir/in/out", "Invalid filename"},       // a file where a folder should be
        {{}, "dir/", "File access denied"},           // a folder
    };
    for (const auto& c : cases) {
        TempDir dir;
        WriteBytes(dir.File("in"), kPlain);
        const std::string output = c.output.starts_with("dir/") ? dir.File(c.output.substr(4)) : c.output;
        std::vector<std::string> args{"decrypt"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), {"-o", output, dir.File("in")});
        const ProgramResult run = RunCliProgram(args);
        EXPECT_EQ(run.exitCode, 1) << output;
        EXPECT_EQ(run.standardError, "tarvilon-cli: " + output + ": " + c.text + "\n");
        EXPECT_EQ(FolderEntries(dir.path()), Names{"in"}) << output;
    }
}

TEST(SafeOutputTest, ADeviceIsWrittenDirectly) {
    TempDir dir;
    WriteBytes(dir.File("in"), kPlain);
    EXPECT_EQ(RunCliProgram({"encrypt", "-o", "/dev/null", dir.File("in")}).exitCode, 0);
    // Reading one device while writing another is no "same file".
    EXPECT_EQ(RunCliProgram({"encrypt", "-n", "3", "-o", "/dev/null", "/dev/zero"}).exitCode, 0);
}

TEST(SafeOutputTest, AReplacedFileKeepsItsPermissionsAndALinkToItStaysALink) {
    TempDir dir;
    WriteBytes(dir.File("in"), kPlain);
    WriteBytes(dir.File("target"), kPrevious);
    ASSERT_EQ(chmod(dir.File("target").c_str(), 0640), 0);
    ASSERT_EQ(symlink("target", dir.File("link").c_str()), 0);
    const ProgramResult run = RunCliProgram({"encrypt", "-o", dir.File("link"), dir.File("in")});
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    struct stat link {}, target {};
    ASSERT_EQ(lstat(dir.File("link").c_str(), &link), 0);
    ASSERT_EQ(stat(dir.File("target").c_str(), &target), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    EXPECT_EQ(target.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadBytes(dir.File("target")), kCipher);
    EXPECT_EQ(FolderEntries(dir.path()), (Names{"in", "link", "target"}));
}

TEST(SafeOutputTest, ANewFileGetsThePermissionsTheUmaskAllows) {
    TempDir dir;
    WriteBytes(dir.File("in"), kPlain);
    const mode_t previous = umask(027);
    const ProgramResult run = RunCliProgram({"encrypt", "-o", dir.File("out"), dir.File("in")});
    umask(previous);
    ASSERT_EQ(run.exitCode, 0);
    struct stat out {};
    ASSERT_EQ(stat(dir.File("out").c_str(), &out), 0);
    EXPECT_EQ(out.st_mode & 07777, 0640u);
}

TEST(SafeOutputTest, AReplacementIsOnTheDiskBeforeItsRenameUnlessToldNotTo) {
    const struct {
        std::vector<std::string> options;
        Names expected;
    } cases[] = {
        {{}, {"fsync", "rename", "fsync"}},  // the file, then the folder that names it
        {{"--no-sync"}, {"rename"}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        WriteBytes(dir.File("in"), kPlain);
        WriteBytes(dir.File("out"), kPrevious);
        std::vector<std::string> args{"encrypt", "-o", dir.File("out"), dir.File("in")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        FaultInjectingFileSystemCalls os;
        cli::CliEnvironment environment{os, -1, -1, 2, false, dir.path()};
        EXPECT_EQ(cli::RunCli(args, environment), 0);
        EXPECT_EQ(os.CallsOf({"fsync", "rename"}), c.expected) << testing::PrintToString(c.options);
        EXPECT_EQ(ReadBytes(dir.File("out")), kCipher);
    }
}

// Waits, up to a few seconds, until the program holds a new file in `folder`
// open: an unnamed one (what /proc shows as "FOLDER/#INODE (deleted)") or a
// named temporary one.
bool WaitForTemporaryFile(pid_t pid, const std::string& folder) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    const std::string descriptors = "/proc/" + std::to_string(pid) + "/fd";
    while (std::chrono::steady_clock::now() < deadline) {
        for (const std::string& fd : FolderEntries(descriptors)) {
            char target[4096];
            const ssize_t n = readlink((descriptors + "/" + fd).c_str(), target, sizeof target - 1);
            if (n <= 0) continue;
            const std::string name(target, static_cast<std::size_t>(n));
            if (name.starts_with(folder + "/#") || name.starts_with(folder + "/.tarvilon-")) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST(SafeOutputTest, ASignalRemovesTheTemporaryFileAndLeavesTheOutputAsItWas) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        SCOPED_TRACE(strsignal(signal));
        TempDir dir, logs;
        WriteBytes(dir.File("out"), kPrevious);
        ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
        // The program blocks reading the pipe until the test writes or closes it.
        const pid_t pid = StartCliProgram({"encrypt", "-o", dir.File("out"), dir.File("fifo")}, "/dev/null",
                                          logs.path());
        const int writer = open(dir.File("fifo").c_str(), O_WRONLY);
        ASSERT_GE(writer, 0);
        ASSERT_EQ(write(writer, kPlain.data(), kPlain.size()), static_cast<ssize_t>(kPlain.size()));
        EXPECT_TRUE(WaitForTemporaryFile(pid, dir.path()));
        kill(pid, signal);
        const ProgramResult run = WaitForCliProgram(pid, logs.path());
        close(writer);
        EXPECT_EQ(run.signal, signal);
        EXPECT_EQ(ReadBytes(dir.File("out")), kPrevious);
        EXPECT_EQ(FolderEntries(dir.path()), (Names{"fifo", "out"}));
    }
}

struct SweepCase {
    bool utf8;
    std::uint64_t count;  // 0: none
    bool toStandardOutput;
    int errorCode;
    bool forGood;
};

void PrintTo(const SweepCase& c, std::ostream* out) {
    *out << (c.utf8 ? "--utf8 " : "") << (c.count ? "-n " + std::to_string(c.count) : "")
         << (c.toStandardOutput ? " to standard output" : " to a file")
         << ", errno " << c.errorCode << (c.forGood ? " for good" : " once");
}

class OutputFaultSweepTest : public testing::TestWithParam<SweepCase> {};

// Fails each OS call of a whole run in turn. Every run ends either done with
// the right output, or failed with the errno's text, the old output intact,
// nothing held back written to standard output, no temporary file left and no
// descriptor left open.
TEST_P(OutputFaultSweepTest, EveryFailedCallLeavesTheOldOutputOrTheNewOneAndNothingElse) {
    const SweepCase& c = GetParam();
    // Three chunks and a bit: reads and writes are many calls.
    Bytes input, expected;
    while (expected.size() < (3u << 20) + 11) {
        const Bytes& plain = c.utf8 ? kPlainUtf8 : kPlain;
        input.insert(input.end(), plain.begin(), plain.end());
        expected.insert(expected.end(), kCipher.begin(), kCipher.end());
    }
    if (c.count) expected.resize(c.count, 26);
    int calls = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE("failing call " + std::to_string(n));
        TempDir dir, spool;
        WriteBytes(dir.File("in"), input);
        WriteBytes(dir.File("out"), kPrevious);
        std::vector<std::string> args{"encrypt"};
        if (c.utf8) args.push_back("--utf8");
        if (c.count) args.insert(args.end(), {"-n", std::to_string(c.count)});
        if (!c.toStandardOutput) args.insert(args.end(), {"-o", dir.File("out")});
        args.push_back(dir.File("in"));

        FaultInjectingFileSystemCalls os;
        os.FailAt(n, c.errorCode, c.forGood);
        const int output = open(c.toStandardOutput ? dir.File("out").c_str() : "/dev/null", O_WRONLY | O_TRUNC);
        const int error = open(dir.File("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(output, 0);
        const int descriptorsBefore = OpenDescriptorCount();
        cli::CliEnvironment environment{os, -1, output, error, false, spool.path()};
        const int exitCode = cli::RunCli(args, environment);
        EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore);
        EXPECT_TRUE(os.OpenDescriptors().empty());
        close(output);
        close(error);
        const Bytes message = ReadBytes(dir.File("err"));
        const Bytes result = ReadBytes(dir.File("out"));

        // A mapping that fails is no failure: the file is read instead.
        const bool fallsBack = os.Fired() && (os.CallLog()[os.FiredAt() - 1] == "map" ||
                                              os.CallLog()[os.FiredAt() - 1] == "unmap");
        const bool firedAfterReplacing = os.Fired() && os.LastSuccessOf("rename") != 0 &&
                                         os.FiredAt() > os.LastSuccessOf("rename");
        if (os.Fired() && !fallsBack && !firedAfterReplacing) {
            EXPECT_NE(exitCode, 0) << "a failure fired (call " << os.FiredAt() << ", "
                                   << os.CallLog()[os.FiredAt() - 1] << ") and was not reported" << testing::PrintToString(os.CallLog());
        }
        if (exitCode == 0) {
            EXPECT_TRUE(result == expected) << result.size() << " bytes";
        } else {
            EXPECT_EQ(exitCode, 1);
            EXPECT_TRUE(os.Fired());
            const std::string text(message.begin(), message.end());
            EXPECT_TRUE(text.starts_with("tarvilon-cli: ") && text.ends_with(": " + cli::CommandLineErrorText(c.errorCode) + "\n"))
                << text;
            if (!c.toStandardOutput) {
                EXPECT_TRUE(result == kPrevious) << result.size() << " bytes";
            } else if (text.starts_with("tarvilon-cli: " + dir.File("in") + ": ")) {
                // The input failed: nothing held back reached standard output.
                EXPECT_TRUE(result.empty()) << result.size() << " bytes";
            } else {
                // The held-back result or standard output failed while the
                // complete result was copied: a part of it got through.
                EXPECT_TRUE(result.size() <= expected.size() &&
                            std::equal(result.begin(), result.end(), expected.begin()));
            }
        }
        EXPECT_EQ(FolderEntries(dir.path()), (Names{"err", "in", "out"}));
        EXPECT_EQ(FolderEntries(spool.path()), Names{});
        if (!os.Fired()) {
            calls = n;
            break;
        }
    }
    EXPECT_GT(calls, 10) << "the sweep must have covered the calls of a run";
}

INSTANTIATE_TEST_SUITE_P(
    Runs, OutputFaultSweepTest,
    // A call that fails for good fails the clean-up too (a temporary file that
    // cannot be removed stays), so only runs without one use it.
    testing::Values(SweepCase{false, 0, false, ENOSPC, false}, SweepCase{false, 0, false, EIO, false},
                    SweepCase{true, 0, false, EIO, false}, SweepCase{false, 4u << 20, false, ENOSPC, false},
                    SweepCase{true, 0, true, ENOSPC, false}, SweepCase{true, 0, true, EIO, true}));

}  // namespace
}  // namespace tarvilon::test
