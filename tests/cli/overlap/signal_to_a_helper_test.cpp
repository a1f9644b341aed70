// A signal that ends the process, sent to one of the run's own threads
// rather than to the process (tgkill, pthread_kill, a timer aimed at the
// thread, the system's SIGPIPE for a write the thread made), ends the run as
// one sent to the process does: the old output stays and no temporary file
// is left, where the file system keeps unnamed files and where it does not
// (a guard removes the named one); one the process was started with ignored
// stays ignored. The signal is sent from the seam, on the thread itself, at
// a call it is known to make: its first read or write, or the one at the
// end of the input or the output, just before the thread's work is done.

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <iostream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/overlap/chunks_in_turn.h"
#include "cli/program/run_cli.h"
#include "cli/streams/chunk_size.h"
#include "fault_injecting_os_calls.h"
#include "tests/cli/support/run_program.h"
#include "tests/cli/support/small_texts.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::test {
namespace {

// The calls of the run's threads at which the signal is sent.
enum class Call {
    kFirstRead,                  // a helper's first read of the input
    kReadOfTheEnd,               // the read that finds the input's end (the read-ahead thread's)
    kFirstWrite,                 // a helper's first write of the output
    kWriteOfTheEnd,              // the write that completes the output (the write-behind thread's)
    kWriteToAPipeWithoutReader,  // a helper's first write, its pipe's reader just gone: the system's SIGPIPE
};

bool OnAHelper() { return ::syscall(SYS_gettid) != ::getpid(); }

// Sends the signal, with pthread_kill, to the helper thread that makes the
// chosen call, once, after the real call; and notes that it did in
// `sentNote`, a file outside the run's folders. So that a run of several
// threads taking turns has a helper read at all, the main thread's writes
// wait, once it has read twice, until a helper has read: the reads are then
// free to any thread, as the main one holds no turn to read while it writes.
class SignalToAHelper final : public FaultInjectingOsCalls {
public:
    SignalToAHelper(Call call, int signal, std::string input, std::string sentNote, off_t outputSize, int pipeReader)
        : call_(call),
          signal_(signal),
          input_(std::move(input)),
          sentNote_(std::move(sentNote)),
          outputSize_(outputSize),
          pipeReader_(pipeReader) {}

    int Open(const char* path, int flags, mode_t mode) override {
        const int fd = FaultInjectingOsCalls::Open(path, flags, mode);
        if (fd >= 0 && input_ == path) inputFd_ = fd;
        return fd;
    }

    ssize_t Read(int fd, void* buffer, std::size_t size) override {
        if (fd != inputFd_) return FaultInjectingOsCalls::Read(fd, buffer, size);
        const bool helper = OnAHelper();
        const ssize_t got = FaultInjectingOsCalls::Read(fd, buffer, size);
        if (helper && (call_ == Call::kFirstRead || (call_ == Call::kReadOfTheEnd && got == 0))) SendOnce();
        const std::lock_guard lock(mutex_);
        if (helper) {
            helperHasRead_ = true;
            read_.notify_all();
        } else {
            ++mainReads_;
        }
        return got;
    }

    ssize_t Write(int fd, const void* buffer, std::size_t size) override {
        if (!OnAHelper()) {
            {
                std::unique_lock lock(mutex_);
                if (mainReads_ >= 2) read_.wait(lock, [&] { return helperHasRead_; });
            }
            return FaultInjectingOsCalls::Write(fd, buffer, size);
        }
        if (call_ == Call::kWriteToAPipeWithoutReader && pipeReader_ >= 0) {
            ::close(pipeReader_);  // the write below raises SIGPIPE on this thread
            pipeReader_ = -1;
            Note();
        }
        const ssize_t written = FaultInjectingOsCalls::Write(fd, buffer, size);
        if (call_ == Call::kFirstWrite || (call_ == Call::kWriteOfTheEnd && ::lseek(fd, 0, SEEK_CUR) == outputSize_))
            SendOnce();
        return written;
    }

private:
    void SendOnce() {
        if (sent_.exchange(true)) return;
        Note();
        ::pthread_kill(::pthread_self(), signal_);
    }
    void Note() const { ::close(::open(sentNote_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600)); }

    const Call call_;
    const int signal_;
    const std::string input_;
    const std::string sentNote_;
    const off_t outputSize_;
    int pipeReader_;
    int inputFd_ = -1;
    std::atomic<bool> sent_{false};
    std::mutex mutex_;
    std::condition_variable read_;
    int mainReads_ = 0;
    bool helperHasRead_ = false;
};

struct Helper {
    const char* what;
    bool utf8;  // else the byte map
    Call call;
};

// Each of the run's helpers: the byte map's reading ahead and writing behind,
// and the UTF-8 conversion's threads taking turns.
const Helper kHelpers[] = {
    {"the read-ahead thread, at its first read", false, Call::kFirstRead},
    {"the read-ahead thread, at its read of the input's end", false, Call::kReadOfTheEnd},
    {"the write-behind thread, at its first write", false, Call::kFirstWrite},
    {"the write-behind thread, at the write that completes the output", false, Call::kWriteOfTheEnd},
    {"a thread taking turns, at its first read", true, Call::kFirstRead},
};

// Inputs of a few chunks, so that every helper starts and has work.
constexpr std::size_t kTimes = 5 * cli::kChunkSize / 12;
const Bytes& Input(bool utf8) {
    static const Bytes plain = Repeated(kPlain, kTimes), utf8Plain = Repeated(kPlainUtf8, kTimes);
    return utf8 ? utf8Plain : plain;
}
const Bytes& Cipher() {
    static const Bytes cipher = Repeated(kCipher, kTimes);
    return cipher;
}

struct HelperRun {
    ProgramResult result;
    bool sent = false;
};

struct RunSetting {
    bool unnamedFiles = true;    // whether the file system keeps them
    bool hangupIgnored = false;  // as nohup starts the program
    bool toAPipe = false;        // standard output a pipe whose reader goes, else -o out
};

// `encrypt [--utf8] -o out in` (or to standard output), in a child process
// of its own whose signals are as a shell starts a program.
HelperRun RunWithASignalToAHelper(const TempDir& dir, const Helper& helper, int signal, const RunSetting& setting) {
    TempDir spool, notes;
    WriteBytes(dir.File("in"), Input(helper.utf8));
    WriteBytes(dir.File("out"), kPrevious);
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        for (int s = 1; s < NSIG; ++s) ::signal(s, SIG_DFL);
        if (setting.hangupIgnored) ::signal(SIGHUP, SIG_IGN);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        int output = ::open(dir.File("stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int pipeReader = -1;
        if (setting.toAPipe) {
            int ends[2];
            if (::pipe2(ends, O_CLOEXEC) != 0) _exit(100);
            // Room for the chunk the main thread writes before the helper starts.
            if (::fcntl(ends[1], F_SETPIPE_SZ, 2 * static_cast<int>(cli::kChunkSize)) < 0) _exit(101);
            pipeReader = ends[0];
            output = ends[1];
        }
        SignalToAHelper os(helper.call, signal, dir.File("in"), notes.File("sent"),
                           static_cast<off_t>(Input(helper.utf8).size()), pipeReader);
        if (!setting.unnamedFiles) os.RefuseUnnamedFiles(1);
        std::vector<std::string> args{"encrypt"};
        if (helper.utf8) args.push_back("--utf8");
        if (!setting.toAPipe) args.insert(args.end(), {"-o", dir.File("out")});
        args.push_back(dir.File("in"));
        cli::CliEnvironment environment{os, -1, output, -1, false, spool.path()};
        _exit(cli::RunCli(args, environment));
    }
    HelperRun run;
    run.result = WaitForProcess(pid, helper.what);
    run.sent = FolderEntries(notes.path()) == Names{"sent"};
    EXPECT_EQ(FolderEntries(spool.path()), Names{});
    return run;
}

bool HelpersTakeTurns() { return cli::ThreadsForWorkInTurns() > 1; }

TEST(SignalToAHelperTest, EndsTheRunAsOneSentToTheProcessAndLeavesTheOldOutput) {
    for (const Helper& helper : kHelpers) {
        if (helper.utf8 && !HelpersTakeTurns()) {
            std::cout << "skipped: " << helper.what << ": one processor, no thread takes turns\n";
            continue;
        }
        for (const bool unnamedFiles : {true, false}) {
            for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
                SCOPED_TRACE(std::string(helper.what) + (unnamedFiles ? "" : ", without unnamed files") + ", " +
                             strsignal(signal));
                TempDir dir;
                const HelperRun run = RunWithASignalToAHelper(dir, helper, signal, {.unnamedFiles = unnamedFiles});
                EXPECT_TRUE(run.sent);
                EXPECT_EQ(run.result.signal, signal) << "exit code " << run.result.exitCode;
                EXPECT_EQ(ReadBytes(dir.File("out")), kPrevious);
                EXPECT_EQ(FolderEntries(dir.path()), (Names{"in", "out", "stdout"}));
            }
        }
    }
}

// Under nohup a hangup sent to a helper is ignored as one sent to the
// process is: the run completes.
TEST(SignalToAHelperTest, AnIgnoredOneStaysIgnored) {
    for (const Helper& helper : kHelpers) {
        if (helper.utf8 && !HelpersTakeTurns()) continue;
        SCOPED_TRACE(helper.what);
        TempDir dir;
        const HelperRun run = RunWithASignalToAHelper(dir, helper, SIGHUP, {.hangupIgnored = true});
        EXPECT_TRUE(run.sent);
        EXPECT_EQ(run.result.exitCode, 0) << "signal " << run.result.signal;
        EXPECT_EQ(ReadBytes(dir.File("out")), Cipher());
        EXPECT_EQ(FolderEntries(dir.path()), (Names{"in", "out", "stdout"}));
    }
}

// `tarvilon-cli encrypt big.txt | head -c 10`: the reader of standard output
// goes while the write-behind thread writes. The system's SIGPIPE for that
// write ends the run as it ends one whose main thread writes, as `cat`'s.
TEST(SignalToAHelperTest, AWriteBehindToAPipeWhoseReaderHasGoneEndsBySigpipe) {
    const Helper writer{"the write-behind thread, its pipe's reader gone", false, Call::kWriteToAPipeWithoutReader};
    TempDir dir;
    const HelperRun run = RunWithASignalToAHelper(dir, writer, 0, {.toAPipe = true});
    EXPECT_TRUE(run.sent);
    EXPECT_EQ(run.result.signal, SIGPIPE) << "exit code " << run.result.exitCode;
    EXPECT_EQ(ReadBytes(dir.File("stdout")), Bytes{});
    EXPECT_EQ(FolderEntries(dir.path()), (Names{"in", "out", "stdout"}));
}

}  // namespace
}  // namespace tarvilon::test
