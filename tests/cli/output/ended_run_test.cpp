// However a run ends, nothing is lost and no temporary name is left: a signal
// while the result is written, a file size limit, writes that take a few
// bytes at a time. Where the file system keeps unnamed files (O_TMPFILE) the
// result has no name until it is complete; where it does not (the double
// refuses O_TMPFILE as such a file system does) a guard removes the named
// one for every signal that ends the process, and leaves alone a signal the
// process was started with ignored.

#include <fcntl.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "cli/program/run_cli.h"
#include "fault_injecting_os_calls.h"
#include "tests/cli/support/run_program.h"
#include "tests/cli/support/small_texts.h"
#include "tests/support/posix/file_events.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::test {
namespace {

bool Utf8(const std::vector<std::string>& options) { return !options.empty() && options[0] == "--utf8"; }
constexpr auto kPatience = kProgramTimeLimit;

// No core files from the signals that would dump one.
void NoCoreFiles() {
    const struct rlimit none { 0, 0 };
    setrlimit(RLIMIT_CORE, &none);
}

// The name a run's temporary file has in its folder: a named one's, or an
// unnamed one's as the kernel tells of its open ("#INODE").
bool NamedTemporaryFile(const std::string& name) { return name.starts_with(".tarvilon-"); }
bool TemporaryFile(const std::string& name) { return NamedTemporaryFile(name) || name.starts_with("#"); }

// Waits a few seconds for the child to end; a hang is killed and reported.
int WaitOrKill(ChildProcess& child, const std::string& what) {
    if (!child.EndsWithin(kPatience)) {
        child.KillAndReap();
        ADD_FAILURE() << what << ": hung, killed";
        return -1;
    }
    return child.Reap();
}

// The real program, on this file system (unnamed files), ended by each signal
// while it writes: the old output stays and no name is left.
TEST(EndedRunTest, ASignalWhileTheProgramWritesLeavesTheOldOutputAndNoName) {
    NoCoreFiles();
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGKILL, SIGQUIT, SIGXFSZ, SIGUSR1, SIGALRM}) {
        SCOPED_TRACE(strsignal(signal));
        TempDir dir, logs;
        WriteBytes(dir.File("out"), kPrevious);
        ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
        FileEvents opened(dir.path(), IN_OPEN);
        ChildProcess program =
            StartCliProgram({"encrypt", "-o", dir.File("out"), dir.File("fifo")}, "/dev/null", logs.path());
        const int writer = open(dir.File("fifo").c_str(), O_WRONLY);
        ASSERT_GE(writer, 0);
        ASSERT_EQ(write(writer, kPlain.data(), kPlain.size()), static_cast<ssize_t>(kPlain.size()));
        // The kernel tells of the open as it happens; the signal takes effect
        // no sooner than the open's return, the file open.
        EXPECT_TRUE(opened.WaitFor(TemporaryFile, kPatience));
        program.Signal(signal);
        const ProgramResult run = WaitForCliProgram(program, logs.path());
        close(writer);
        EXPECT_EQ(run.signal, signal);
        EXPECT_EQ(ReadBytes(dir.File("out")), kPrevious);
        EXPECT_EQ(FolderEntries(dir.path()), (Names{"fifo", "out"}));
    }
}

// A run of the library in a child process of its own, on a file system
// without unnamed files, reading a FIFO so that it waits mid-run.
ChildProcess StartRunWithoutUnnamedFiles(const TempDir& dir, const std::string& spool, bool hangupIgnored) {
    ChildProcess child = ChildProcess::Fork();
    if (child.Pid() != 0) return child;
    // The child: the signals as a shell would start it, whatever the test
    // runner ignores or blocks.
    for (int s = 1; s < NSIG; ++s) signal(s, SIG_DFL);
    if (hangupIgnored) signal(SIGHUP, SIG_IGN);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    NoCoreFiles();
    FaultInjectingOsCalls os;
    os.RefuseUnnamedFiles(1);
    const int output = open("/dev/null", O_WRONLY);
    const int error = open(dir.File("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    cli::CliEnvironment environment{os, -1, output, error, false, spool};
    const std::vector<std::string> args{"encrypt", "-o", dir.File("out"), dir.File("fifo")};
    _exit(cli::RunCli(args, environment));
}

TEST(EndedRunTest, WithoutUnnamedFilesEverySignalThatEndsTheRunRemovesTheNamedFile) {
    const int signals[] = {SIGINT,  SIGTERM,   SIGHUP,  SIGPIPE, SIGQUIT, SIGXFSZ,   SIGUSR1,  SIGUSR2,
                           SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGABRT, SIGIO,     SIGSYS,   SIGTRAP,
                           SIGBUS,  SIGSEGV,   SIGFPE,  SIGILL,  SIGPWR,  SIGSTKFLT, SIGRTMIN, SIGRTMAX};
    for (int signal : signals) {
        SCOPED_TRACE(std::to_string(signal) + " " + strsignal(signal));
        TempDir dir, spool;
        WriteBytes(dir.File("out"), kPrevious);
        ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
        FileEvents created(dir.path(), IN_CREATE);
        ChildProcess run = StartRunWithoutUnnamedFiles(dir, spool.path(), false);
        const int writer = open(dir.File("fifo").c_str(), O_WRONLY);
        ASSERT_GE(writer, 0);
        ASSERT_EQ(write(writer, kPlain.data(), kPlain.size()), static_cast<ssize_t>(kPlain.size()));
        EXPECT_TRUE(created.WaitFor(NamedTemporaryFile, kPatience));
        run.Signal(signal);
        const int status = WaitOrKill(run, strsignal(signal));
        close(writer);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
        EXPECT_EQ(ReadBytes(dir.File("out")), kPrevious);
        EXPECT_EQ(FolderEntries(dir.path()), (Names{"err", "fifo", "out"}));
    }
}

// Sends its own thread a signal right after the call that gives a temporary
// file its name (the create of a named one, or the link that names an
// unnamed one before its rename) has returned: the instant between the name
// made and the guard told of it.
class SignalWhenNamed final : public FaultInjectingOsCalls {
public:
    SignalWhenNamed(const char* call, int signal) : call_(call), signal_(signal) {}
    int Open(const char* path, int flags, mode_t mode) override {
        const int fd = FaultInjectingOsCalls::Open(path, flags, mode);
        if (fd >= 0 && call_ == "create" && (flags & O_CREAT) &&
            std::string(path).find("/.tarvilon-") != std::string::npos)
            raise(signal_);
        return fd;
    }
    int Link(int fd, const char* path) override {
        const int result = FaultInjectingOsCalls::Link(fd, path);
        if (result == 0 && call_ == "link") raise(signal_);
        return result;
    }

private:
    std::string call_;
    int signal_;
};

// The signals are held back from just before a temporary file gets its name
// until the guard knows it: a signal in that instant removes the name (or
// takes effect once the name has become the output's), and never leaves one.
TEST(EndedRunTest, ASignalInTheInstantATemporaryFileIsNamedLeavesNoName) {
    NoCoreFiles();
    const struct {
        const char* what;
        const char* call;
        bool unnamedFiles;          // whether the file system keeps them
        bool utf8ToStandardOutput;  // else -o out
        bool replaced;              // out holds the new result afterwards
    } instants[] = {
        {"the new output's file made with a name", "create", false, false, false},
        {"the held-back result's file made with a name", "create", false, true, false},
        {"the finished output named just before its rename", "link", true, false, true},
    };
    for (const auto& c : instants) {
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
            SCOPED_TRACE(std::string(c.what) + ", " + strsignal(signal));
            TempDir dir, spool;
            WriteBytes(dir.File("in"), c.utf8ToStandardOutput ? kPlainUtf8 : kPlain);
            WriteBytes(dir.File("out"), kPrevious);
            ChildProcess child = ChildProcess::Fork();
            ASSERT_GE(child.Pid(), 0);
            if (child.Pid() == 0) {
                for (int s = 1; s < NSIG; ++s) ::signal(s, SIG_DFL);
                sigset_t none;
                sigemptyset(&none);
                sigprocmask(SIG_SETMASK, &none, nullptr);
                SignalWhenNamed os(c.call, signal);
                if (!c.unnamedFiles) os.RefuseUnnamedFiles(1);
                const int output = open(dir.File("stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                std::vector<std::string> args{"encrypt"};
                if (c.utf8ToStandardOutput)
                    args.push_back("--utf8");
                else
                    args.insert(args.end(), {"-o", dir.File("out")});
                args.push_back(dir.File("in"));
                cli::CliEnvironment environment{os, -1, output, -1, false, spool.path()};
                _exit(cli::RunCli(args, environment));
            }
            const ProgramResult run = WaitForProcess(child, c.what);
            EXPECT_EQ(run.signal, signal) << "exit code " << run.exitCode;
            EXPECT_EQ(ReadBytes(dir.File("out")), c.replaced ? kCipher : kPrevious);
            EXPECT_EQ(ReadBytes(dir.File("stdout")), Bytes{});
            EXPECT_EQ(FolderEntries(dir.path()), (Names{"in", "out", "stdout"}));
            EXPECT_EQ(FolderEntries(spool.path()), Names{});
        }
    }
}

// Under nohup: the guard does not take over a signal that was ignored.
TEST(EndedRunTest, ASignalIgnoredAtTheStartStaysIgnoredAndTheRunCompletes) {
    TempDir dir, spool;
    WriteBytes(dir.File("out"), kPrevious);
    ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
    FileEvents created(dir.path(), IN_CREATE);
    ChildProcess run = StartRunWithoutUnnamedFiles(dir, spool.path(), true);
    const int writer = open(dir.File("fifo").c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(write(writer, kPlain.data(), kPlain.size()), static_cast<ssize_t>(kPlain.size()));
    EXPECT_TRUE(created.WaitFor(NamedTemporaryFile, kPatience));
    run.Signal(SIGHUP);
    close(writer);  // the end of the input: the run can finish
    const int status = WaitOrKill(run, "SIGHUP ignored");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(ReadBytes(dir.File("out")), kCipher);
    EXPECT_EQ(FolderEntries(dir.path()), (Names{"err", "fifo", "out"}));
}

// ulimit -f 100 and a result of 264000 bytes: it cannot be written whole. Never a cut file and a
// success: the run ends by SIGXFSZ, or reports "I/O error 27" when the signal
// is ignored, and the old output is kept.
TEST(EndedRunTest, AFileSizeLimitNeverGivesACutFileAndSuccess) {
    NoCoreFiles();
    const struct {
        std::vector<std::string> options;
        bool toFile;
    } cases[] = {{{}, true}, {{"--utf8"}, true}, {{"-n", "200000"}, true}, {{}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.options) + (c.toFile ? " -o" : " to standard output"));
        TempDir dir;
        WriteBytes(dir.File("in"), Repeated(Utf8(c.options) ? kPlainUtf8 : kPlain, 22000));
        WriteBytes(dir.File("out"), kPrevious);
        std::vector<std::string> args{"encrypt"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        if (c.toFile) args.insert(args.end(), {"-o", dir.File("out")});
        args.push_back(dir.File("in"));
        struct rlimit before {};
        getrlimit(RLIMIT_FSIZE, &before);
        const struct rlimit limited { 100 * 1024, before.rlim_max };
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);  // the program inherits it
        const ProgramResult run = RunCliProgram(args, c.toFile ? ProgramIo{} : OutputTo(dir.File("out")));
        setrlimit(RLIMIT_FSIZE, &before);
        EXPECT_NE(run.exitCode, 0) << "a cut result reported as done";
        EXPECT_TRUE(run.signal == SIGXFSZ || run.standardError.ends_with(": I/O error 27\n")) << run.standardError;
        if (c.toFile) {
            EXPECT_EQ(ReadBytes(dir.File("out")), kPrevious);
        }
        EXPECT_EQ(FolderEntries(dir.path()), (Names{"in", "out"}));
    }
}

// Writes that take 7 bytes at a time: every result still complete.
TEST(EndedRunTest, ShortWritesAreContinuedToTheEnd) {
    constexpr std::size_t kTimes = 4200;  // 50400 bytes
    const Bytes expected = Repeated(kCipher, kTimes);
    const struct {
        std::vector<std::string> options;
        bool toFile;
        std::size_t length;
    } cases[] = {{{}, true, expected.size()},
                 {{}, false, expected.size()},
                 {{"--utf8"}, false, expected.size()},
                 {{"-n", "1000"}, true, 1000},
                 {{"-n", "70000"}, false, 70000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.options) + (c.toFile ? " -o" : " to standard output"));
        TempDir dir, spool;
        WriteBytes(dir.File("in"), Repeated(Utf8(c.options) ? kPlainUtf8 : kPlain, kTimes));
        WriteBytes(dir.File("out"), kPrevious);
        std::vector<std::string> args{"encrypt"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        if (c.toFile) args.insert(args.end(), {"-o", dir.File("out")});
        args.push_back(dir.File("in"));
        FaultInjectingOsCalls os;
        os.LimitWritesTo(7);
        const int output = open(c.toFile ? "/dev/null" : dir.File("out").c_str(), O_WRONLY | O_TRUNC);
        cli::CliEnvironment environment{os, -1, output, 2, false, spool.path()};
        EXPECT_EQ(cli::RunCli(args, environment), 0);
        close(output);
        Bytes want = expected;
        want.resize(c.length, 26);
        EXPECT_TRUE(ReadBytes(dir.File("out")) == want) << ReadBytes(dir.File("out")).size() << " bytes";
    }
}

}  // namespace
}  // namespace tarvilon::test
