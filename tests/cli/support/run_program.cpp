#include "tests/cli/support/run_program.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

extern char** environ;

namespace tarvilon::test {
namespace {

std::string ReadText(const std::string& name) {
    const Bytes bytes = ReadBytes(name);
    return std::string(bytes.begin(), bytes.end());
}

pid_t Spawn(const std::vector<std::string>& arguments, const std::string& input, const std::string& output,
            bool append, const std::string& error, const std::vector<std::string>& launcher = {}) {
    std::vector<std::string> argv = launcher;
    argv.push_back(TARVILON_CLI_PATH);
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    for (std::string& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(),
                                     O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC), 0644);
    posix_spawn_file_actions_addopen(&actions, 2, error.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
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

ProgramResult Wait(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error("waitpid failed");
    }
    ProgramResult result;
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}

}  // namespace

ProgramResult RunCliProgram(const std::vector<std::string>& arguments, const ProgramIo& io) {
    TempDir own;
    const std::string output = io.standardOutput.empty() ? own.File("stdout") : io.standardOutput;
    const std::string error = own.File("stderr");
    ProgramResult result = Wait(Spawn(arguments, io.standardInput, output, io.appendToOutput, error, io.launcher));
    if (io.standardOutput.empty()) result.standardOutput = ReadBytes(output);
    result.standardError = ReadText(error);
    return result;
}

pid_t StartCliProgram(const std::vector<std::string>& arguments, const std::string& standardInput,
                      const std::string& outputFolder) {
    return Spawn(arguments, standardInput, outputFolder + "/stdout", false, outputFolder + "/stderr");
}

ProgramResult WaitForCliProgram(pid_t pid, const std::string& outputFolder) {
    ProgramResult result = Wait(pid);
    result.standardOutput = ReadBytes(outputFolder + "/stdout");
    result.standardError = ReadText(outputFolder + "/stderr");
    return result;
}

}  // namespace tarvilon::test
