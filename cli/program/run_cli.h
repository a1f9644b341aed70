#pragma once
// The whole program behind main: reads the command line, runs it, reports a
// failure as "tarvilon-cli: NAME: TEXT" on standard error and returns the
// exit code. Tests run it in-process with their own descriptors and OS calls.

#include <optional>
#include <span>
#include <string>

#include "cli/report/progress_line.h"
#include "runtime/system/os_calls.h"
#include "runtime/system/temporary_name_guard.h"

namespace tarvilon::cli {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailure = 1;  // a file or the input failed
inline constexpr int kExitUsage = 2;    // the command line makes no sense

// The standard streams' descriptors are -1 for a stream that was closed when
// the program started: the run reports it as closed when it needs it, and
// otherwise goes on (a failure with standard error closed is still exit 1).
struct CliEnvironment {
    // Every file call of the run goes through it (runtime/system/os_calls.h), so a
    // test can fail any of them with a chosen code.
    OsCalls& os;
    int input = 0;
    int output = 1;
    int error = 2;
    bool errorIsTerminal = false;  // may show a progress line
    std::string spoolFolder = "/tmp";
    // The process's one guard of temporary names (cli/output/process_guard.h),
    // which every output of the run tells of the names it gives; none: the
    // run makes one of its own (a test's run in process).
    TemporaryNameGuard* guard = nullptr;
    // The progress line's clock: a test's moves on at its own pace, so that
    // the line is drawn at every read.
    ProgressLine::Clock progressClock = std::chrono::steady_clock::now;
};

// This process's descriptors, terminal and temporary folder (the user's:
// runtime/system/temporary_folder.h). A standard descriptor closed at the
// start is taken at once by a placeholder, so that no file the program opens
// later lands on 0, 1 or 2 and is then read or written as that stream; its
// stream counts as closed. Nothing when not even a placeholder can be made.
std::optional<CliEnvironment> ProcessEnvironment();

int RunCli(std::span<const std::string> arguments, CliEnvironment& environment);

}  // namespace tarvilon::cli
