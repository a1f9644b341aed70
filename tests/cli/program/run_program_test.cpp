// The runner of the real program: a run that hangs fails within its time
// limit, says which command hung, and leaves no process behind.

#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "tests/cli/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::test {
namespace {

using std::chrono::milliseconds;

// Opening a pipe that nobody writes to blocks the program for ever.
struct HangingInput {
    HangingInput() { EXPECT_EQ(mkfifo(path.c_str(), 0600), 0); }
    TempDir dir;
    std::string path = dir.File("never-written");
};

void ExpectNoChildLeft() {
    const pid_t child = waitpid(-1, nullptr, WNOHANG);
    const int error = errno;
    EXPECT_EQ(child, -1);
    EXPECT_EQ(error, ECHILD);
}

TEST(RunProgramTest, AHangingRunIsKilledAtItsTimeLimitAndNamesItsCommand) {
    const HangingInput input;
    ProgramIo io;
    io.timeLimit = milliseconds(300);
    const auto start = std::chrono::steady_clock::now();
    try {
        RunCliProgram({"encrypt", "-n", "5", input.path}, io);
        ADD_FAILURE() << "the run returned";
    } catch (const ProgramTimeout& timeout) {
        EXPECT_EQ(std::string(timeout.what()),
                  "tarvilon-cli \"encrypt\" \"-n\" \"5\" \"" + input.path + "\": still running after 300 ms, killed");
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    ExpectNoChildLeft();
}

TEST(RunProgramTest, AStartedRunThatHangsIsKilledWhenWaitedFor) {
    const HangingInput input;
    TempDir logs;
    ChildProcess program = StartCliProgram({"decrypt", input.path}, "/dev/null", logs.path());
    try {
        WaitForCliProgram(program, logs.path(), milliseconds(300));
        ADD_FAILURE() << "the wait returned";
    } catch (const ProgramTimeout& timeout) {
        EXPECT_EQ(std::string(timeout.what()),
                  "tarvilon-cli \"decrypt\" \"" + input.path + "\": still running after 300 ms, killed");
    }
    ExpectNoChildLeft();
}

// A test that fails before it waits (an assertion returns, an exception
// flies) still ends the program it started.
TEST(RunProgramTest, AStartedRunLeftWithoutAWaitIsKilledAndReapedWithItsTest) {
    const HangingInput input;
    TempDir logs;
    {
        const ChildProcess program = StartCliProgram({"decrypt", input.path}, "/dev/null", logs.path());
        ASSERT_TRUE(program.Running());
    }
    ExpectNoChildLeft();
}

}  // namespace
}  // namespace tarvilon::test
