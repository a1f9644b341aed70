#pragma once
// The whole program behind main: reads the command line, runs it, reports a
// failure as "tarvilon-cli: NAME: TEXT" on standard error and returns the
// exit code. Tests run it in-process with their own descriptors and OS calls.

#include <span>
#include <string>

#include "cli/file_system_calls.h"

namespace tarvilon::cli {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailure = 1;  // a file or the input failed
inline constexpr int kExitUsage = 2;    // the command line makes no sense

struct CliEnvironment {
    FileSystemCalls& os;
    int input = 0;
    int output = 1;
    int error = 2;
    bool errorIsTerminal = false;  // may show a progress line
    std::string spoolFolder = "/tmp";
};

// This process's descriptors, terminal and temporary folder ($TMPDIR).
CliEnvironment ProcessEnvironment();

int RunCli(std::span<const std::string> arguments, CliEnvironment& environment);

}  // namespace tarvilon::cli
