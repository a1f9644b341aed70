#include "tests/cli/support/run_program.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include <gtest/gtest.h>

extern char** environ;

namespace tarvilon::test {
namespace {

std::string ReadText(const std::string& name) {
    const Bytes bytes = ReadBytes(name);
    return std::string(bytes.begin(), bytes.end());
}

// "tarvilon-cli encrypt -o out in", each argument as C++ would write it.
std::string CommandText(const std::vector<std::string>& arguments) {
    std::string text = "tarvilon-cli";
    for (const std::string& a : arguments) text += " " + testing::PrintToString(a);
    return text;
}

struct SpawnRequest {
    const std::vector<std::string>& arguments;
    std::string input, output, error;
    int inputDescriptor = -1;
    bool append = false;
    std::vector<int> closed;
    int workingFolder = -1;
    std::vector<std::string> launcher;
    std::string program;
};

pid_t Spawn(const SpawnRequest& request) {
    std::vector<std::string> argv = request.launcher;
    argv.push_back(request.program.empty() ? std::string(TARVILON_CLI_PATH) : request.program);
    argv.insert(argv.end(), request.arguments.begin(), request.arguments.end());
    std::vector<char*> pointers;
    for (std::string& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (request.inputDescriptor >= 0)
        posix_spawn_file_actions_adddup2(&actions, request.inputDescriptor, 0);
    else
        posix_spawn_file_actions_addopen(&actions, 0, request.input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, request.output.c_str(),
                                     O_WRONLY | O_CREAT | (request.append ? O_APPEND : O_TRUNC), 0644);
    posix_spawn_file_actions_addopen(&actions, 2, request.error.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (int fd : request.closed) posix_spawn_file_actions_addclose(&actions, fd);
    if (request.workingFolder >= 0) posix_spawn_file_actions_addfchdir_np(&actions, request.workingFolder);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGBUS}) sigaddset(&defaults, s);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0].c_str(), &actions, &attributes, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failed) throw std::runtime_error("cannot start " + argv[0]);
    return pid;
}

}  // namespace

bool EndsWithin(pid_t pid, std::chrono::milliseconds limit) {
    // Through syscall: Debian 12's <sys/pidfd.h> declares it without C linkage.
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0) throw std::runtime_error("pidfd_open failed");
    pollfd ready{pidfd, POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int got = 0;
    do {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        got = poll(&ready, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
    } while (got < 0 && errno == EINTR);
    close(pidfd);
    return got > 0;
}

namespace {

ProgramResult Wait(pid_t pid, std::chrono::milliseconds limit, const std::string& command) {
    const bool ended = EndsWithin(pid, limit);
    if (!ended) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error("waitpid failed");
    }
    if (!ended)
        throw ProgramTimeout(command + ": still running after " + std::to_string(limit.count()) + " ms, killed");
    ProgramResult result;
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}

// A run that ended with the code of a sanitizer's report fails the test, the
// report (its standard error) shown.
ProgramResult Checked(ProgramResult result, const std::string& command) {
    if (result.exitCode == kSanitizerReportExitCode)
        ADD_FAILURE() << command << ": a sanitizer reported\n" << result.standardError;
    return result;
}

}  // namespace

ProgramResult RunCliProgram(const std::vector<std::string>& arguments, const ProgramIo& io) {
    TempDir own;
    const std::string output = io.standardOutput.empty() ? own.File("stdout") : io.standardOutput;
    const std::string error = own.File("stderr");
    const pid_t pid = Spawn({arguments, io.standardInput, output, error, io.standardInputDescriptor, io.appendToOutput,
                             io.closed, io.workingFolder, io.launcher, io.program});
    ProgramResult result = Wait(pid, io.timeLimit, CommandText(arguments));
    if (io.standardOutput.empty()) result.standardOutput = ReadBytes(output);
    result.standardError = ReadText(error);
    return Checked(std::move(result), CommandText(arguments));
}

pid_t StartCliProgram(const std::vector<std::string>& arguments, const std::string& standardInput,
                      const std::string& outputFolder) {
    return StartCliProgram(arguments, InputFrom(standardInput), outputFolder);
}

pid_t StartCliProgram(const std::vector<std::string>& arguments, const ProgramIo& io,
                      const std::string& outputFolder) {
    // The command waits beside the output for WaitForCliProgram to name it.
    WriteBytes(outputFolder + "/command", ToBytes(CommandText(arguments)));
    return Spawn({arguments, io.standardInput, outputFolder + "/stdout", outputFolder + "/stderr",
                  io.standardInputDescriptor, false, io.closed, io.workingFolder, io.launcher, io.program});
}

ProgramResult WaitForCliProgram(pid_t pid, const std::string& outputFolder, std::chrono::milliseconds timeLimit) {
    const std::string command = ReadText(outputFolder + "/command");
    ProgramResult result = Wait(pid, timeLimit, command);
    result.standardOutput = ReadBytes(outputFolder + "/stdout");
    result.standardError = ReadText(outputFolder + "/stderr");
    return Checked(std::move(result), command);
}

ProgramResult WaitForProcess(pid_t pid, const std::string& what, std::chrono::milliseconds timeLimit) {
    return Checked(Wait(pid, timeLimit, what), what);
}

}  // namespace tarvilon::test

namespace tarvilon::test {

ProgramIo AsNobody(const TempDir& stage) {
    if (chmod(stage.path().c_str(), 0755) != 0) throw std::runtime_error("cannot open " + stage.path() + " to others");
    ProgramIo io;
    io.program = stage.File("tarvilon-cli");
    WriteBytes(io.program, ReadBytes(TARVILON_CLI_PATH));
    if (chmod(io.program.c_str(), 0755) != 0) throw std::runtime_error("cannot make " + io.program + " runnable");
    io.launcher = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    return io;
}

}  // namespace tarvilon::test
