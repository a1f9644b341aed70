// Nothing lost: the output never replaces its own input, and an output file is
// replaced only by a complete result. A full disk or a failing call anywhere
// in the run leaves an existing output as it was and no temporary file
// behind (a run ended by a signal: ended_run_test.cpp).

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "cli/report/cli_failure.h"
#include "cli/streams/chunk_size.h"
#include "cli/program/run_cli.h"
#include "engine/substitution_maps.h"
#include "fault_injecting_os_calls.h"
#include "runtime/system/io_error_text.h"
#include "tests/cli/support/run_program.h"
#include "tests/cli/support/small_texts.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::test {
namespace {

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
        {"standard output appending to it, named /dev/stdout", {"-o", "/dev/stdout", "in"}, false, true, "/dev/stdout"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        TempDir dir;
        WriteBytes(dir.File("in"), kPlain);
        ASSERT_EQ(symlink("in", dir.File("link").c_str()), 0);
        ASSERT_EQ(link(dir.File("in").c_str(), dir.File("hard").c_str()), 0);
        std::vector<std::string> args{"encrypt"};
        for (const std::string& a : c.args)
            args.push_back(a == "-o" || a == "--utf8" || a.starts_with('/') ? a : dir.File(a));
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

// /dev/stdout and its kin name a descriptor, as in the shell's redirections:
// the bytes go through it, appended where `>>` opened it, into a pipe, into
// a file already removed, and the file behind it is never replaced (which
// would lose what the shell wrote to it before and after the run). A name is
// known by where it leads, however it is spelled.
TEST(SafeOutputTest, ANameOfADescriptorIsWrittenThroughTheDescriptor) {
    const struct {
        const char* output;
        // Run through `sh -c`: "$0" "$@" is the program; DIR the run's
        // folder, whose "log" holds "old" before the run. No output: the
        // redirection names it.
        const char* redirection;
        std::vector<std::string> options;
        Bytes written;
        const char* kept = "log";  // the file that ends up holding "old" and the output
    } cases[] = {
        {"/dev/stdout", "\"$0\" \"$@\" >> DIR/log", {"encrypt"}, kCipher},
        {"/dev/stderr", "\"$0\" \"$@\" 2>> DIR/log", {"encrypt"}, kCipher},
        {"/dev/fd/5", "\"$0\" \"$@\" 5>> DIR/log", {"encrypt"}, kCipher},
        {"/proc/self/fd/1", "\"$0\" \"$@\" >> DIR/log", {"encrypt"}, kCipher},
        {"/dev/stdout", "\"$0\" \"$@\" | cat >> DIR/log", {"encrypt"}, kCipher},
        {"/dev/fd/1", "\"$0\" \"$@\" | cat >> DIR/log", {"decrypt", "--utf8"}, kPlainUtf8},
        {"/dev/stdout", "\"$0\" \"$@\" >> DIR/log", {"encrypt", "-n", "3"}, ToBytes("PQI")},
        // Other spellings of the same.
        {"/dev//stdout", "\"$0\" \"$@\" >> DIR/log", {"encrypt"}, kCipher},
        {"/dev/./stdout", "\"$0\" \"$@\" >> DIR/log", {"encrypt"}, kCipher},
        {"//dev/stdout", "\"$0\" \"$@\" | cat >> DIR/log", {"encrypt"}, kCipher},
        {"/dev/../dev/stdout", "\"$0\" \"$@\" >> DIR/log", {"encrypt"}, kCipher},
        {"/proc/self/fd//1", "\"$0\" \"$@\" >> DIR/log", {"encrypt"}, kCipher},
        {"/proc/thread-self/fd/1", "\"$0\" \"$@\" | cat >> DIR/log", {"decrypt", "--utf8"}, kPlainUtf8},
        {"DIR/link", "ln -s /dev/stdout DIR/link && \"$0\" \"$@\" >> DIR/log", {"encrypt"}, kCipher},
        {"DIR/link", "ln -s /dev/fd/1 DIR/link && \"$0\" \"$@\" | cat >> DIR/log", {"encrypt"}, kCipher},
        // The program's own number, known to the shell: exec keeps it.
        {"", "exec \"$0\" -o /proc/$$/fd/1 \"$@\" >> DIR/log", {"encrypt"}, kCipher},
        // A file removed while open: what the system shows for it is
        // "DIR/log (deleted)", a name that must never be made.
        {"/dev/stdout",
         "exec 3>>DIR/log; rm DIR/log; \"$0\" \"$@\" >&3; cat /proc/$$/fd/3 > DIR/kept",
         {"encrypt"},
         kCipher,
         "kept"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.output) + " with " + c.redirection);
        TempDir dir;
        WriteBytes(dir.File("in"), c.options.front() == "decrypt" ? kCipher : kPlain);
        WriteBytes(dir.File("log"), ToBytes("old\n"));
        const auto inDir = [&](std::string text) {
            for (std::size_t at; (at = text.find("DIR")) != std::string::npos;)
                text.replace(at, 3, "'" + dir.path() + "'");
            return text;
        };
        ProgramIo io;
        io.launcher = {"sh", "-c", inDir(c.redirection)};
        std::vector<std::string> args = c.options;
        if (*c.output) args.insert(args.end(), {"-o", std::regex_replace(c.output, std::regex("DIR"), dir.path())});
        args.push_back(dir.File("in"));

        const ProgramResult run = RunCliProgram(args, io);
        EXPECT_EQ(run.exitCode, 0) << run.standardError;
        Bytes expected = ToBytes("old\n");
        expected.insert(expected.end(), c.written.begin(), c.written.end());
        EXPECT_EQ(ReadBytes(dir.File(c.kept)), expected);
        Names entries = FolderEntries(dir.path());
        std::erase(entries, "link");
        EXPECT_EQ(entries, (Names{"in", c.kept}));
    }
}

TEST(SafeOutputTest, ANameOfADescriptorThatIsNotOpenIsRefusedBeforeAnythingIsRead) {
    const struct {
        const char* output;
        std::vector<int> closed;
    } cases[] = {
        {"/dev/stdout", {1}},  // the program starts without it
        {"/dev/stderr", {2}},  // no message can be seen then; the exit code tells
        {"/dev/fd/7", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        TempDir dir;
        WriteBytes(dir.File("in"), kPlain);
        ProgramIo io;
        io.closed = c.closed;
        const ProgramResult run = RunCliProgram({"encrypt", "-o", c.output, dir.File("in")}, io);
        EXPECT_EQ(run.exitCode, 1);
        const bool messageSeen = std::find(c.closed.begin(), c.closed.end(), 2) == c.closed.end();
        EXPECT_EQ(run.standardError,
                  messageSeen ? "tarvilon-cli: " + std::string(c.output) + ": Bad file descriptor\n" : "");
        EXPECT_EQ(FolderEntries(dir.path()), Names{"in"});
    }
}

TEST(SafeOutputTest, AReplacedFileKeepsItsPermissionsAndALinkToItStaysALink) {
    TempDir dir;
    WriteBytes(dir.File("in"), kPlain);
    WriteBytes(dir.File("target"), kPrevious);
    ASSERT_EQ(chmod(dir.File("target").c_str(), 0640), 0);
    ASSERT_EQ(symlink("target", dir.File("link").c_str()), 0);
    const ProgramResult run = RunCliProgram({"encrypt", "-o", dir.File("link"), dir.File("in")});
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    struct stat link {
    }, target{};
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
        FaultInjectingOsCalls os;
        cli::CliEnvironment environment{os, -1, -1, 2, false, dir.path()};
        EXPECT_EQ(cli::RunCli(args, environment), 0);
        EXPECT_EQ(os.CallsOf({"fsync", "rename"}), c.expected) << testing::PrintToString(c.options);
        EXPECT_EQ(ReadBytes(dir.File("out")), kCipher);
    }
}

// The last steps of a run fail too: a device or pipe may report a failed
// write only at close, a disk its failure at the sync. Each is reported and
// the old output kept.
TEST(SafeOutputTest, AFailureInTheLastStepsIsReportedAndKeepsTheOldOutput) {
    const struct {
        const char* what;
        std::vector<std::string> options;
        std::string output;  // "dir/": in the test's folder
        const char* call;
        std::string onPath;  // "dir": the test's folder (where an unnamed file is opened)
        int errorCode;
    } cases[] = {
        {"closing a device", {}, "/dev/null", "close", "/dev/null", EIO},
        {"closing a device written after the result was held back", {"--utf8"}, "/dev/null", "close", "/dev/null", EIO},
        {"closing a FIFO", {}, "dir/fifo", "close", "dir/fifo", EIO},
        {"syncing the new file before its rename", {}, "dir/out", "fsync", "dir", EIO},
        {"closing the new file before its rename", {}, "dir/out", "close", "dir", ENOSPC},
        {"renaming it", {}, "dir/out", "rename", "dir/out", EIO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir, spool;
        WriteBytes(dir.File("in"), c.options.empty() ? kPlain : kPlainUtf8);
        WriteBytes(dir.File("out"), kPrevious);
        ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
        const int reader = open(dir.File("fifo").c_str(), O_RDONLY | O_NONBLOCK);  // so -o FIFO opens
        auto inDir = [&](const std::string& name) {
            return name == "dir" ? dir.path() : name.starts_with("dir/") ? dir.File(name.substr(4)) : name;
        };
        const std::string output = inDir(c.output);
        std::vector<std::string> args{"decrypt"};
        if (!c.options.empty()) args = {"encrypt", "--utf8"};
        args.insert(args.end(), {"-o", output, dir.File("in")});
        FaultInjectingOsCalls os;
        os.FailCall(c.call, c.errorCode, 1, inDir(c.onPath));
        const int error = open(dir.File("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        cli::CliEnvironment environment{os, -1, -1, error, false, spool.path()};
        EXPECT_EQ(cli::RunCli(args, environment), 1);
        close(error);
        close(reader);
        EXPECT_TRUE(os.Fired());
        const Bytes message = ReadBytes(dir.File("err"));
        EXPECT_EQ(std::string(message.begin(), message.end()),
                  "tarvilon-cli: " + output + ": " + cli::CommandLineErrorText(c.errorCode) + "\n");
        EXPECT_EQ(ReadBytes(dir.File("out")), kPrevious);
        EXPECT_EQ(FolderEntries(dir.path()), (Names{"err", "fifo", "in", "out"}));
        EXPECT_EQ(FolderEntries(spool.path()), Names{});
        EXPECT_TRUE(os.OpenDescriptors().empty());
    }
}

// A write that takes no byte and reports no failure, as a device may, is
// no progress: tried again it might take none for ever. Wherever the result
// is written, the run fails there with an I/O error and the old output is
// kept.
TEST(SafeOutputTest, AWriteThatTakesNothingFailsTheRunAndKeepsTheOldOutput) {
    const struct {
        const char* what;
        bool utf8;
        bool toFile;          // -o out, else standard output (the file "stdout")
        bool linked;          // out has another hard link: the result is copied into it
        const char* writeOn;  // whose write takes nothing: "dir", the folder of an unnamed file, or a file in it
        const char* named;    // in the message
    } cases[] = {
        {"the new file that replaces -o", false, true, false, "dir", "dir/out"},
        {"the copy into an -o file with another link", false, true, true, "dir/out", "dir/out"},
        {"standard output", false, false, false, "dir/stdout", "standard output"},
        {"the result held back for standard output", true, false, false, "spool", "spool"},
        {"standard output, from the held-back result", true, false, false, "dir/stdout", "standard output"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir, spool;
        auto place = [&](const std::string& name) {
            return name == "dir" ? dir.path() : name == "spool" ? spool.path() : dir.File(name.substr(4));
        };
        auto shown = [&](const std::string& name) { return name == "standard output" ? name : place(name); };
        WriteBytes(dir.File("in"), c.utf8 ? kPlainUtf8 : kPlain);
        WriteBytes(dir.File("out"), kPrevious);
        if (c.linked) {
            ASSERT_EQ(link(dir.File("out").c_str(), dir.File("other").c_str()), 0);
        }
        std::vector<std::string> args{"encrypt"};
        if (c.utf8) args.push_back("--utf8");
        if (c.toFile) args.insert(args.end(), {"-o", dir.File("out")});
        args.push_back(dir.File("in"));
        FaultInjectingOsCalls os;
        // Opened through the double, so that it knows standard output by its name.
        const int output = os.Open(dir.File("stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int error = open(dir.File("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(output, 0);
        os.WriteNothingAt(1, place(c.writeOn));
        cli::CliEnvironment environment{os, -1, output, error, false, spool.path()};
        EXPECT_EQ(cli::RunCli(args, environment), 1);
        os.Close(output);
        close(error);
        const Bytes message = ReadBytes(dir.File("err"));
        EXPECT_EQ(std::string(message.begin(), message.end()),
                  "tarvilon-cli: " + shown(c.named) + ": " + cli::CommandLineErrorText(EIO) + "\n");
        EXPECT_EQ(ReadBytes(dir.File("out")), kPrevious);
        EXPECT_EQ(ReadBytes(dir.File("stdout")), Bytes{});
        EXPECT_EQ(FolderEntries(dir.path()),
                  c.linked ? (Names{"err", "in", "other", "out", "stdout"}) : (Names{"err", "in", "out", "stdout"}));
        EXPECT_EQ(FolderEntries(spool.path()), Names{});
        EXPECT_TRUE(os.OpenDescriptors().empty());
    }
}

// On a file system without unnamed files (the double refuses O_TMPFILE as
// such a file system does) every temporary file is named, and every one is
// gone after the run: the held-back result, the new output, the result to be
// copied into a file with several links.
TEST(SafeOutputTest, WithoutUnnamedFilesNoTemporaryFileIsLeft) {
    const struct {
        const char* what;
        std::vector<std::string> options;
        bool linked;  // -o names a file with another hard link
    } cases[] = {
        {"a result held back for standard output", {}, false},
        {"a result held back for a device", {"-o", "/dev/null"}, false},
        {"a replaced file", {"-o", "out"}, false},
        {"a result copied into a file with several links", {"-o", "out"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir, spool;
        WriteBytes(dir.File("in"), kPlainUtf8);
        WriteBytes(dir.File("out"), kPrevious);
        if (c.linked) {
            ASSERT_EQ(link(dir.File("out").c_str(), dir.File("other").c_str()), 0);
        }
        std::vector<std::string> args{"encrypt", "--utf8"};
        for (const std::string& o : c.options) args.push_back(o == "out" ? dir.File("out") : o);
        args.push_back(dir.File("in"));
        FaultInjectingOsCalls os;
        os.RefuseUnnamedFiles(1);
        const int output = open(dir.File("stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        cli::CliEnvironment environment{os, -1, output, 2, false, spool.path()};
        EXPECT_EQ(cli::RunCli(args, environment), 0);
        close(output);
        EXPECT_EQ(ReadBytes(dir.File("out")), c.options.size() == 2 && c.options[1] == "out" ? kCipher : kPrevious);
        EXPECT_EQ(ReadBytes(dir.File("stdout")), c.options.empty() ? kCipher : Bytes{});
        EXPECT_EQ(FolderEntries(dir.path()),
                  c.linked ? (Names{"in", "other", "out", "stdout"}) : (Names{"in", "out", "stdout"}));
        EXPECT_EQ(FolderEntries(spool.path()), Names{});
    }
}

// A call that a signal cut short (EINTR) is made again, whichever call of a
// run it is: the run succeeds with the whole result, and leaves nothing else.
TEST(SafeOutputTest, EveryInterruptedCallOfARunIsMadeAgain) {
    // A byte 26 ends the data within the count: what was read past it is
    // given back to the input.
    const Bytes counted = ToBytes("\xEF\xF0\xE8\x1A\xE2\xE5\xF2");
    const struct {
        const char* what;
        std::vector<std::string> options;  // "out": the old output in the test's folder
        Bytes input, expected;
        bool linked;  // the old output has another hard link
        bool toStandardOutput;
    } cases[] = {
        {"a replaced file", {"-o", "out"}, kPlain, kCipher, false, false},
        {"a count, given back to the input", {"-n", "5", "-o", "out"}, counted, ToBytes("PQI\x1A\x1A"), false, false},
        {"a result copied into a file with several links", {"-o", "out"}, kPlain, kCipher, true, false},
        {"a result held back for standard output", {"--utf8"}, kPlainUtf8, kCipher, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int calls = 0;
        for (int n = 1;; ++n) {
            SCOPED_TRACE("interrupted call " + std::to_string(n));
            TempDir dir, spool;
            WriteBytes(dir.File("in"), c.input);
            WriteBytes(dir.File("out"), kPrevious);
            if (c.linked) {
                ASSERT_EQ(link(dir.File("out").c_str(), dir.File("other").c_str()), 0);
            }
            std::vector<std::string> args{"encrypt"};
            for (const std::string& o : c.options) args.push_back(o == "out" ? dir.File("out") : o);
            args.push_back(dir.File("in"));
            FaultInjectingOsCalls os;
            os.FailAt(n, EINTR);
            const int output = open(c.toStandardOutput ? dir.File("out").c_str() : "/dev/null", O_WRONLY | O_TRUNC);
            const int error = open(dir.File("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            cli::CliEnvironment environment{os, -1, output, error, false, spool.path()};
            EXPECT_EQ(cli::RunCli(args, environment), 0)
                << (os.Fired() ? os.CallLog()[os.FiredAt() - 1] : std::string("nothing interrupted"));
            close(output);
            close(error);
            const Bytes message = ReadBytes(dir.File("err"));
            EXPECT_EQ(std::string(message.begin(), message.end()), "");
            EXPECT_EQ(ReadBytes(dir.File("out")), c.expected);
            EXPECT_EQ(FolderEntries(dir.path()),
                      c.linked ? (Names{"err", "in", "other", "out"}) : (Names{"err", "in", "out"}));
            EXPECT_EQ(FolderEntries(spool.path()), Names{});
            EXPECT_TRUE(os.OpenDescriptors().empty());
            if (!os.Fired()) {
                calls = n;
                break;
            }
        }
        EXPECT_GT(calls, 10) << "every call of the run was interrupted once";
    }
}

// What the old -o file is like.
enum class OldOutput { kPlain, kLinked, kWithAttributes };

struct SweepCase {
    bool utf8;
    std::uint64_t count;  // 0: none
    bool toStandardOutput;
    int errorCode;
    bool forGood;
    OldOutput old = OldOutput::kPlain;
};

void PrintTo(const SweepCase& c, std::ostream* out) {
    *out << (c.utf8 ? "--utf8 " : "") << (c.count ? "-n " + std::to_string(c.count) : "")
         << (c.toStandardOutput ? " to standard output" : " to a file")
         << (c.old == OldOutput::kLinked           ? " with another link"
             : c.old == OldOutput::kWithAttributes ? " with attributes"
                                                   : "")
         << ", errno " << c.errorCode << (c.forGood ? " for good" : " once");
}

class OutputFaultSweepTest : public testing::TestWithParam<SweepCase> {};

// Fails each OS call of a whole run in turn. Every run ends either done with
// the right output, or failed with the errno's text, the old output intact,
// nothing held back written to standard output, no temporary file left and no
// descriptor left open.
//
// The calls are those of a first run where nothing fails, each known by its
// kind, its name and its place among those (FaultInjection::NamedCall), and
// every run is made in the same folders: a failing case so names the same
// call whenever it runs, though the threads' calls interleave otherwise
// from run to run. The sweep still covers the reads ahead and the writes
// behind, which a run kept on one thread would leave out.
TEST_P(OutputFaultSweepTest, EveryFailedCallLeavesTheOldOutputOrTheNewOneAndNothingElse) {
    const SweepCase& c = GetParam();
    // Twelve chunks and a bit: enough for the threads that read ahead,
    // write behind and take turns to start, and many reads and writes.
    Bytes input, expected;
    while (expected.size() < 12 * cli::kChunkSize + 11) {
        const Bytes& plain = c.utf8 ? kPlainUtf8 : kPlain;
        input.insert(input.end(), plain.begin(), plain.end());
        expected.insert(expected.end(), kCipher.begin(), kCipher.end());
    }
    if (c.count) expected.resize(c.count, 26);
    TempDir dir, spool;
    std::vector<std::string> args{"encrypt"};
    if (c.utf8) args.push_back("--utf8");
    if (c.count) args.insert(args.end(), {"-n", std::to_string(c.count)});
    if (!c.toStandardOutput) args.insert(args.end(), {"-o", dir.File("out")});
    args.push_back(dir.File("in"));
    const Names entriesAfter =
        c.old == OldOutput::kLinked ? (Names{"err", "in", "other", "out"}) : (Names{"err", "in", "out"});

    struct Outcome {
        int exitCode;
        std::string message;
        Bytes result;
    };
    // A run in the folders as they were before any: what a former run left
    // there is reported by that run, then removed.
    auto run = [&](FaultInjectingOsCalls& os) -> Outcome {
        for (const std::string& name : FolderEntries(dir.path())) unlink(dir.File(name).c_str());
        for (const std::string& name : FolderEntries(spool.path())) unlink(spool.File(name).c_str());
        WriteBytes(dir.File("in"), input);
        WriteBytes(dir.File("out"), kPrevious);
        if (c.old == OldOutput::kLinked) {
            EXPECT_EQ(link(dir.File("out").c_str(), dir.File("other").c_str()), 0);
        }
        if (c.old == OldOutput::kWithAttributes) {
            EXPECT_EQ(setxattr(dir.File("out").c_str(), "user.note", "kept", 4, 0), 0);
        }
        const int output = open(c.toStandardOutput ? dir.File("out").c_str() : "/dev/null", O_WRONLY | O_TRUNC);
        const int error = open(dir.File("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        EXPECT_GE(output, 0);
        const int descriptorsBefore = OpenDescriptorCount();
        cli::CliEnvironment environment{os, -1, output, error, false, spool.path()};
        const int exitCode = cli::RunCli(args, environment);
        EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore);
        EXPECT_TRUE(os.OpenDescriptors().empty());
        close(output);
        close(error);
        const Bytes message = ReadBytes(dir.File("err"));
        return {exitCode, std::string(message.begin(), message.end()), ReadBytes(dir.File("out"))};
    };

    FaultInjectingOsCalls clean;
    const Outcome done = run(clean);
    ASSERT_EQ(done.exitCode, 0) << done.message;
    ASSERT_TRUE(done.result == expected) << done.result.size() << " bytes";
    const std::vector<FaultInjection::NamedCall> calls = clean.NamedCalls();

    for (std::size_t n = 0; n < calls.size(); ++n) {
        const FaultInjection::NamedCall& call = calls[n];
        SCOPED_TRACE("failing " + call.kind + " " + std::to_string(call.occurrence) + " on " +
                     testing::PrintToString(call.path) + " (call " + std::to_string(n + 1) +
                     " of the run without failures)");
        FaultInjectingOsCalls os;
        os.FailNamedCall(call, c.errorCode, c.forGood);
        const auto [exitCode, text, result] = run(os);
        EXPECT_TRUE(os.Fired()) << "the run made other calls than the one without failures";

        const bool firedAfterReplacing =
            os.Fired() && os.LastSuccessOf("rename") != 0 && os.FiredAt() > os.LastSuccessOf("rename");
        if (os.Fired() && !firedAfterReplacing) {
            EXPECT_NE(exitCode, 0) << "a failure fired (call " << os.FiredAt() << ", " << os.CallLog()[os.FiredAt() - 1]
                                   << ") and was not reported" << testing::PrintToString(os.CallLog());
        }
        if (exitCode == 0) {
            EXPECT_TRUE(result == expected) << result.size() << " bytes";
        } else {
            EXPECT_EQ(exitCode, 1);
            EXPECT_TRUE(os.Fired());
            EXPECT_TRUE(text.starts_with("tarvilon-cli: ") &&
                        text.ends_with(": " + cli::CommandLineErrorText(c.errorCode) + "\n"))
                << text;
            // Copied into a file with several links, the old bytes are kept
            // until the copy begins (it is not atomic); renamed, always.
            const int copyBegan = os.FirstCallOn("write", dir.File("out"));
            if (!c.toStandardOutput && (copyBegan == 0 || os.FiredAt() < copyBegan)) {
                EXPECT_TRUE(result == kPrevious) << result.size() << " bytes";
            } else if (!c.toStandardOutput) {
                EXPECT_TRUE(ReadBytes(dir.File("other")) == result) << "the links stay one file";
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
        EXPECT_EQ(FolderEntries(dir.path()), entriesAfter);
        EXPECT_EQ(FolderEntries(spool.path()), Names{});
    }
    EXPECT_GT(calls.size(), 10u) << "the sweep must have covered the calls of a run";
}

INSTANTIATE_TEST_SUITE_P(Runs, OutputFaultSweepTest,
                         // A call that fails for good fails the clean-up too (a temporary file that
                         // cannot be removed stays), so only runs without one use it.
                         testing::Values(SweepCase{false, 0, false, ENOSPC, false},
                                         SweepCase{false, 0, false, EIO, false}, SweepCase{true, 0, false, EIO, false},
                                         SweepCase{false, 4u << 20, false, ENOSPC, false},
                                         SweepCase{true, 0, true, ENOSPC, false}, SweepCase{true, 0, true, EIO, true},
                                         SweepCase{false, 0, false, EIO, false, OldOutput::kLinked},
                                         SweepCase{false, 4u << 20, false, ENOSPC, false, OldOutput::kLinked},
                                         SweepCase{false, 0, false, ENOSPC, false, OldOutput::kWithAttributes}));

}  // namespace
}  // namespace tarvilon::test
