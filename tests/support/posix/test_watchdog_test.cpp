// The watchdog of the GoogleTest programs: a test that hangs past the limit
// is named, its program aborted, and the processes it started end with it,
// so that nothing it started keeps ctest waiting.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/posix/child_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_watchdog.h"

namespace tarvilon::test {
namespace {

using std::chrono::milliseconds;

// In a child process: a watchdog with a limit of a second, armed for a test
// that then hangs, having started a process of its own that holds `held`
// open and is named there. Its standard error goes to `errors`.
[[noreturn]] void HangWatched(const std::string& errors, int held) {
    const int error = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int nowhere = open("/dev/null", O_WRONLY);
    if (error < 0 || nowhere < 0 || dup2(error, 2) < 0 || dup2(nowhere, 1) < 0) _exit(10);
    const struct rlimit none { 0, 0 };
    setrlimit(RLIMIT_CORE, &none);  // no core file from the abort
    setenv("TARVILON_TEST_TIME_LIMIT", "1", 1);
    const ChildProcess started = ChildProcess::Fork();
    if (started.Pid() == 0) {
        for (;;) pause();
    }
    const pid_t pid = started.Pid();
    if (write(held, &pid, sizeof pid) != sizeof pid) _exit(11);
    close(held);  // the started process holds it, and nobody else
    TestWatchdog watchdog;
    watchdog.Arm("HangingSuite.AHangingTest");
    for (;;) pause();
}

TEST(TestWatchdogTest, AHangingTestIsNamedItsProgramAbortedAndWhatItStartedKilled) {
    TempDir dir;
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    ChildProcess watched = ChildProcess::Fork();
    ASSERT_GE(watched.Pid(), 0);
    if (watched.Pid() == 0) {
        close(pipeEnds[0]);
        HangWatched(dir.File("stderr"), pipeEnds[1]);
    }
    close(pipeEnds[1]);
    pid_t started = 0;
    ASSERT_EQ(read(pipeEnds[0], &started, sizeof started), static_cast<ssize_t>(sizeof started));

    ASSERT_TRUE(watched.EndsWithin(milliseconds(30'000))) << "the watchdog never ended the program";
    const int status = watched.Reap();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << "status " << status;
    const Bytes errors = ReadBytes(dir.File("stderr"));
    EXPECT_TRUE(std::string(errors.begin(), errors.end())
                    .starts_with("[ TIMEOUT  ] HangingSuite.AHangingTest: still running after 1 s"))
        << std::string(errors.begin(), errors.end());
    // The pipe's last writer, the process the test started, is gone: the
    // pipe reads its end.
    pollfd end{pipeEnds[0], POLLIN, 0};
    const bool ended = poll(&end, 1, 30'000) == 1;
    EXPECT_TRUE(ended) << "the process the test started still runs";
    if (!ended) kill(started, SIGKILL);  // it holds the pipe: still there, by that number
    close(pipeEnds[0]);
}

}  // namespace
}  // namespace tarvilon::test
