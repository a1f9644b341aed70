#pragma once
// Runs the built tarvilon-cli as a user's shell would: its standard input
// from a file, its standard output and error into files, and waits for it.
// Every run has a time limit: a program still running then is killed and the
// run throws ProgramTimeout naming the command, so that a hang fails its test
// in seconds and says which case hung. A program started and not waited for
// is a ChildProcess, killed and reaped with the test that started it.

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/posix/child_process.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::test {

// Generous for the largest runs of the suite under the sanitizers on a busy
// machine, short beside ctest's own limit.
inline constexpr std::chrono::milliseconds kProgramTimeLimit{10'000};

class ProgramTimeout : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a program built with ThreadSanitizer exits with once it has reported
// a race (its default; CI's TSAN_OPTIONS keep it). The program's own codes
// are 0 to 2: a run that ends so fails the test, whatever the test checks.
inline constexpr int kSanitizerReportExitCode = 66;

struct ProgramResult {
    int exitCode = -1;     // -1 when a signal ended it
    int signal = 0;        // the signal that ended it, or 0
    Bytes standardOutput;  // empty when it went to a file the caller chose
    std::string standardError;
};

struct ProgramIo {
    std::string standardInput = "/dev/null";
    // A descriptor of the test's as standard input instead (a socket, which
    // no name opens), or -1.
    int standardInputDescriptor = -1;
    // Empty: a file of the run's own, returned in standardOutput.
    std::string standardOutput;
    bool appendToOutput = false;  // open standardOutput as >> does, else as >
    // Standard descriptors the program starts without, as after `<&-`, `>&-`
    // or `2>&-`; with 2 among them standardError stays empty.
    std::vector<int> closed;
    // A descriptor of the folder the program runs in, or -1 for the test's
    // own: a descriptor reaches folders too deep for a path.
    int workingFolder = -1;
    std::chrono::milliseconds timeLimit = kProgramTimeLimit;
    // A command the program is run through, e.g. setpriv to run it as
    // another user; found on PATH.
    std::vector<std::string> launcher;
    // The program to run; empty: the one built.
    std::string program;
    // "NAME=value" for the run's environment. The caller's locale (LANG,
    // LANGUAGE, LC_*) is never passed on, so that the program speaks
    // English whatever the language of the user running the suite, unless
    // the run sets a locale of its own here.
    std::vector<std::string> environment;
};

// To run the program as the user nobody (through setpriv), as root may. The
// program is copied into `stage` first, a folder every user may enter, and
// run from there: the build's own folder may lie in a home that nobody else
// may enter (mode 700, as on Debian). Put the run's input there too.
ProgramIo AsNobody(const TempDir& stage);

inline ProgramIo InputFrom(const std::string& path) {
    ProgramIo io;
    io.standardInput = path;
    return io;
}
inline ProgramIo OutputTo(const std::string& path) {
    ProgramIo io;
    io.standardOutput = path;
    return io;
}

// `arguments` follow the program's name. Raises ProgramTimeout.
ProgramResult RunCliProgram(const std::vector<std::string>& arguments, const ProgramIo& io = {});

// Starts the program without waiting; standard output and error go to
// `outputFolder`/stdout and stderr. The signals the program handles are
// set to their default action, whatever the test runner ignores.
ChildProcess StartCliProgram(const std::vector<std::string>& arguments, const std::string& standardInput,
                             const std::string& outputFolder);
// The same with standard input, closed descriptors and working folder as
// `io` says (its standardOutput and timeLimit aside).
ChildProcess StartCliProgram(const std::vector<std::string>& arguments, const ProgramIo& io,
                             const std::string& outputFolder);

// Waits for a started program, at most `timeLimit` from now, and reaps it.
// Raises ProgramTimeout.
ProgramResult WaitForCliProgram(ChildProcess& program, const std::string& outputFolder,
                                std::chrono::milliseconds timeLimit = kProgramTimeLimit);

// Waits for any child process (a test's own fork, say), at most `timeLimit`
// from now, and reaps it: one still running then is killed and
// ProgramTimeout names it as `what`. Its standard output and error are not
// known here.
ProgramResult WaitForProcess(ChildProcess& child, const std::string& what,
                             std::chrono::milliseconds timeLimit = kProgramTimeLimit);
// The same for a child forked as `pid`, which the wait takes charge of.
ProgramResult WaitForProcess(pid_t pid, const std::string& what,
                             std::chrono::milliseconds timeLimit = kProgramTimeLimit);

}  // namespace tarvilon::test
