/*
 * Runs a command as a child process with its standard streams tied to files, and turns the way it
 * ended into a ProgramResult. Every start goes through Spawn, which builds the argument list,
 * environment, descriptors and signal state; every end goes through Wait, which enforces the time
 * limit, and then Checked. A run may be done in one call or split into a start and a later wait.
 * The split form shares nothing but the output folder, where the start leaves the command's text
 * and the wait picks it up with the two outputs.
 */
#include "tests/cli/support/run_program.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string_view>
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

// Filled by position in the callers' braces, so a field moved or inserted here shifts the values
// after it. `arguments` is a reference: the caller's vector has to outlive the request.
struct SpawnRequest {
    const std::vector<std::string>& arguments;
    std::string input, output, error;
    int inputDescriptor = -1;
    bool append = false;
    std::vector<int> closed;
    int workingFolder = -1;
    std::vector<std::string> launcher;
    std::string program;
    std::vector<std::string> environment;
};

// The "=" keeps "LANG=" from matching LANGUAGE, which therefore has its own test; "LC_" has none,
// so that it covers LC_ALL, LC_CTYPE and the rest.
bool IsLocaleVariable(std::string_view entry) {
    return entry.starts_with("LANG=") || entry.starts_with("LANGUAGE=") || entry.starts_with("LC_");
}

// The test's own environment without its locale, and the run's variables.
std::vector<std::string> RunEnvironment(const std::vector<std::string>& own) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry)
        if (!IsLocaleVariable(*entry)) entries.emplace_back(*entry);
    // Added after the filter, so a locale the run asks for itself gets through.
    entries.insert(entries.end(), own.begin(), own.end());
    return entries;
}

ChildProcess Spawn(const SpawnRequest& request) {
    // With a launcher, argv[0] is the launcher and the program is one of its arguments: setpriv,
    // its options, the program, then `arguments`. Without one, argv[0] is the program.
    std::vector<std::string> argv = request.launcher;
    argv.push_back(request.program.empty() ? std::string(TARVILON_CLI_PATH) : request.program);
    argv.insert(argv.end(), request.arguments.begin(), request.arguments.end());
    std::vector<char*> pointers;
    // Pointers are taken only once argv is complete, since a later push_back could move the
    // strings. Both argv and `environment` must stay untouched until posix_spawnp returns.
    for (std::string& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    std::vector<std::string> environment = RunEnvironment(request.environment);
    std::vector<char*> environmentPointers;
    for (std::string& e : environment) environmentPointers.push_back(e.data());
    environmentPointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (request.inputDescriptor >= 0)
        posix_spawn_file_actions_adddup2(&actions, request.inputDescriptor, 0);
    else
        posix_spawn_file_actions_addopen(&actions, 0, request.input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, request.output.c_str(),
                                     O_WRONLY | O_CREAT | (request.append ? O_APPEND : O_TRUNC), 0644);
    posix_spawn_file_actions_addopen(&actions, 2, request.error.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The child performs the actions in the order they were added. Closing after the opens means a
    // closed 1 or 2 still leaves its file created, empty, to be read later; changing folder last
    // means relative stream names are resolved in the test's folder.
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
    // Without these flags the two signal sets are ignored, and the child would inherit the test's
    // mask and its ignored signals.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = -1;
    const int failed =
        posix_spawnp(&pid, argv[0].c_str(), &actions, &attributes, pointers.data(), environmentPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failed) throw std::runtime_error("cannot start " + argv[0]);
    return ChildProcess(pid);
}

// The child is reaped on both paths before anything is thrown, so a timeout leaves no process
// behind.
ProgramResult Wait(ChildProcess& child, std::chrono::milliseconds limit, const std::string& command) {
    const bool ended = child.EndsWithin(limit);
    const int status = ended ? child.Reap() : child.KillAndReap();
    if (!ended)
        throw ProgramTimeout(command + ": still running after " + std::to_string(limit.count()) + " ms, killed");
    ProgramResult result;
    // At most one of the two applies: exit code 2 gives exitCode 2 and signal 0, while death by
    // SIGKILL gives exitCode -1 and signal 9.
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
    // Declared before the child, hence destroyed after it, and the outputs are read into the
    // result before the folder goes.
    TempDir own;
    const std::string output = io.standardOutput.empty() ? own.File("stdout") : io.standardOutput;
    const std::string error = own.File("stderr");
    ChildProcess program =
        Spawn({arguments, io.standardInput, output, error, io.standardInputDescriptor, io.appendToOutput, io.closed,
               io.workingFolder, io.launcher, io.program, io.environment});
    ProgramResult result = Wait(program, io.timeLimit, CommandText(arguments));
    if (io.standardOutput.empty()) result.standardOutput = ReadBytes(output);
    result.standardError = ReadText(error);
    return Checked(std::move(result), CommandText(arguments));
}

ChildProcess StartCliProgram(const std::vector<std::string>& arguments, const std::string& standardInput,
                             const std::string& outputFolder) {
    return StartCliProgram(arguments, InputFrom(standardInput), outputFolder);
}

ChildProcess StartCliProgram(const std::vector<std::string>& arguments, const ProgramIo& io,
                             const std::string& outputFolder) {
    // The command waits beside the output for WaitForCliProgram to name it.
    WriteBytes(outputFolder + "/command", ToBytes(CommandText(arguments)));
    // The `false` is the append flag: both outputs are truncated at the start, whatever `io` says.
    return Spawn({arguments, io.standardInput, outputFolder + "/stdout", outputFolder + "/stderr",
                  io.standardInputDescriptor, false, io.closed, io.workingFolder, io.launcher, io.program,
                  io.environment});
}

ProgramResult WaitForCliProgram(ChildProcess& program, const std::string& outputFolder,
                                std::chrono::milliseconds timeLimit) {
    const std::string command = ReadText(outputFolder + "/command");
    ProgramResult result = Wait(program, timeLimit, command);
    // Read only after the wait, when the program has ended and written all it will.
    result.standardOutput = ReadBytes(outputFolder + "/stdout");
    result.standardError = ReadText(outputFolder + "/stderr");
    return Checked(std::move(result), command);
}

ProgramResult WaitForProcess(ChildProcess& child, const std::string& what, std::chrono::milliseconds timeLimit) {
    return Checked(Wait(child, timeLimit, what), what);
}

ProgramResult WaitForProcess(pid_t pid, const std::string& what, std::chrono::milliseconds timeLimit) {
    ChildProcess child(pid);
    return WaitForProcess(child, what, timeLimit);
}

}  // namespace tarvilon::test

namespace tarvilon::test {

ProgramIo AsNobody(const TempDir& stage) {
    if (chmod(stage.path().c_str(), 0755) != 0) throw std::runtime_error("cannot open " + stage.path() + " to others");
    ProgramIo io;
    io.program = stage.File("tarvilon-cli");
    WriteBytes(io.program, ReadBytes(TARVILON_CLI_PATH));
    if (chmod(io.program.c_str(), 0755) != 0) throw std::runtime_error("cannot make " + io.program + " runnable");
    // setpriv accepts --regid only with a choice about supplementary groups; clearing them drops
    // root's.
    io.launcher = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    return io;
}

}  // namespace tarvilon::test
