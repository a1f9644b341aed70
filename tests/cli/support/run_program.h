#pragma once
// Runs the built tarvilon-cli as a user's shell would: its standard input
// from a file, its standard output and error into files, and waits for it.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace tarvilon::test {

struct ProgramResult {
    int exitCode = -1;     // -1 when a signal ended it
    int signal = 0;        // the signal that ended it, or 0
    Bytes standardOutput;  // empty when it went to a file the caller chose
    std::string standardError;
};

struct ProgramIo {
    std::string standardInput = "/dev/null";
    // Empty: a file of the run's own, returned in standardOutput.
    std::string standardOutput;
    bool appendToOutput = false;  // open standardOutput as >> does, else as >
    // A command the program is run through, e.g. setpriv to run it as
    // another user; found on PATH.
    std::vector<std::string> launcher;
};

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

// `arguments` follow the program's name.
ProgramResult RunCliProgram(const std::vector<std::string>& arguments, const ProgramIo& io = {});

// Starts the program without waiting; standard output and error go to
// `outputFolder`/stdout and stderr. The signals the program handles are
// set to their default action, whatever the test runner ignores.
pid_t StartCliProgram(const std::vector<std::string>& arguments, const std::string& standardInput,
                      const std::string& outputFolder);
// Waits for a started program.
ProgramResult WaitForCliProgram(pid_t pid, const std::string& outputFolder);

}  // namespace tarvilon::test
