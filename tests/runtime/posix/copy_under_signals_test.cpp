// A result copied into a file that keeps its identity (one with another hard
// link) is copied whole or not at all, whatever signal the process gets in
// the middle: the signal takes effect once the copy is done. A signal sent to
// the process may land in any thread that does not block it, so the run has
// a second thread, as the window has.

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "fault_injecting_os_calls.h"
#include "runtime/replacing_file.h"
#include "tests/support/posix/child_process.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::test {
namespace {

constexpr std::size_t kSize = std::size_t{3} << 20;  // several chunks of the copy

// Sends the process `signal` at its second write into the file `target`.
class SignalDuringCopy final : public FaultInjectingOsCalls {
public:
    SignalDuringCopy(int signal, ino_t target) : signal_(signal), target_(target) {}

    ssize_t Write(int fd, const void* buffer, std::size_t size) override {
        const ssize_t written = FaultInjectingOsCalls::Write(fd, buffer, size);
        struct stat info {};
        if (fstat(fd, &info) == 0 && info.st_ino == target_ && ++writes_ == 2) kill(getpid(), signal_);
        return written;
    }

private:
    int signal_;
    ino_t target_;
    int writes_ = 0;
};

// In a child process: copies `fresh` into `path`, sending itself the signal
// during the copy. Its exit status.
int ReplaceInAChild(const std::string& path, const std::string& aside, const Bytes& fresh, int signal, bool ignored) {
    struct stat old {};
    EXPECT_EQ(stat(path.c_str(), &old), 0);
    ChildProcess child = ChildProcess::Fork();
    if (child.Pid() == 0) {
        if (ignored) ::signal(signal, SIG_IGN);
        int never[2];
        if (pipe(never) != 0) _exit(3);
        std::thread([fd = never[0]] {
            char byte;
            while (read(fd, &byte, 1) != 0) {
            }
        }).detach();
        try {
            SignalDuringCopy os(signal, old.st_ino);
            ReplaceOptions options;
            options.asideFolder = aside;
            ReplacingFile file(os, path, options);
            if (!file.CopiesIntoTheFile()) _exit(4);
            if (write(file.Descriptor(), fresh.data(), fresh.size()) != static_cast<ssize_t>(fresh.size())) _exit(5);
            file.Commit();
        } catch (...) {
            _exit(6);
        }
        _exit(0);
    }
    EXPECT_TRUE(child.Running()) << "fork failed";
    return child.Running() ? child.Reap() : -1;
}

TEST(CopyUnderSignalsTest, ASignalDuringTheCopyTakesEffectOnlyOnceTheFileIsWhole) {
    const struct {
        int signal;
        bool ignored;  // as under nohup: the run goes on
    } cases[] = {
        {SIGTERM, false}, {SIGINT, false},       {SIGHUP, false}, {SIGPIPE, false},
        {SIGUSR1, false}, {SIGRTMIN + 1, false}, {SIGHUP, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.ignored ? ", ignored" : ""));
        TempDir dir, aside;
        WriteBytes(dir.File("out"), Bytes(kSize, 'o'));
        MakeHardLink(dir.File("out"), dir.File("other"));
        const Bytes fresh(kSize, 'n');

        const int status = ReplaceInAChild(dir.File("out"), aside.path(), fresh, c.signal, c.ignored);
        if (c.ignored) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
        }
        EXPECT_TRUE(ReadBytes(dir.File("out")) == fresh) << "the file is whole";
        EXPECT_TRUE(ReadBytes(dir.File("other")) == fresh);
    }
}

}  // namespace
}  // namespace tarvilon::test
