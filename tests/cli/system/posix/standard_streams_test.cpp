// The program's messages on a stream that takes no byte: a write that
// returns 0 without a failure (a device may) is no progress, and the message
// is given up rather than tried for ever; the run still ends with its code.

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "cli/program/run_cli.h"
#include "fault_injecting_os_calls.h"
#include "tests/cli/support/run_program.h"

namespace tarvilon::test {
namespace {

// From now on every write(2) to `fd` in this process returns 0: a seccomp
// filter answers it in the system's place. It cannot be lifted, so only a
// child process of the test's own may set it. False where the system allows
// no filter.
bool WritesTakeNothingOn(int fd) {
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_write, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(fd), 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | 0),  // errno 0: the call returns 0
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) == 0;
}

constexpr int kNoFilter = 77;

TEST(StandardStreamsTest, AMessageToAStreamThatTakesNothingIsGivenUp) {
    ChildProcess child = ChildProcess::Fork();
    ASSERT_GE(child.Pid(), 0);
    if (child.Pid() == 0) {
        const int error = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (error < 0 || !WritesTakeNothingOn(error)) _exit(kNoFilter);
        FaultInjectingOsCalls os;
        cli::CliEnvironment environment{os, -1, -1, error, false, "/tmp"};
        const std::vector<std::string> args{"encrypt", "/nonexistent/in"};  // a failure to report
        _exit(cli::RunCli(args, environment));
    }
    const ProgramResult run = WaitForProcess(child, "a run reporting to a stream that takes nothing");
    if (run.exitCode == kNoFilter) GTEST_SKIP() << "this system allows no seccomp filter";
    EXPECT_EQ(run.exitCode, cli::kExitFailure);
}

}  // namespace
}  // namespace tarvilon::test
