#include "cli/run_cli.h"

#include <fcntl.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <exception>

#include "cli/cli_failure.h"
#include "cli/command_line.h"
#include "cli/input/fd_stream.h"
#include "cli/output/output_destination.h"
#include "cli/run_preconditions.h"
#include "cli/transform_command.h"
#include "cli/usage_text.h"

namespace tarvilon::cli {
namespace {

void Report(const CliEnvironment& environment, const std::string& text) {
    const std::string line = "tarvilon-cli: " + text + "\n";
    // Nowhere is left to report a failure to report; the exit code still tells.
    if (environment.error < 0) return;
    [[maybe_unused]] const ssize_t ignored = ::write(environment.error, line.data(), line.size());
}

void Print(CliEnvironment& environment, const std::string& text) {
    RequireStandardOutput(environment);
    FdSink(environment.os, environment.output, OutputName("-"))
        .Write(std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
}

// Whether standard descriptor `fd` was closed; if so, a placeholder takes it.
// The placeholder is no file at all (an epoll instance): reading or writing
// it fails, and /dev/stdin or /proc/self/fd/0 cannot open it again ("No such
// device or address"), so that even by such a name the closed stream is not
// mistaken for an empty input or a sink that takes everything. The calls go
// straight to the system, not through the seam: this happens once, before
// any run, and a test sees its effect by starting the program with its
// descriptors closed.
bool HoldIfClosed(int fd, bool& held) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) return false;
    // The lowest free descriptor is taken, and the lower ones are open or
    // held already: the placeholder lands on `fd`.
    held = ::epoll_create1(EPOLL_CLOEXEC) == fd;
    return true;
}

}  // namespace

std::optional<CliEnvironment> ProcessEnvironment() {
    CliEnvironment environment{SystemFileSystemCalls()};
    for (int* fd : {&environment.input, &environment.output, &environment.error}) {
        bool held = false;
        if (HoldIfClosed(*fd, held)) {
            if (!held) return std::nullopt;
            *fd = -1;
        }
    }
    environment.errorIsTerminal = environment.error >= 0 && ::isatty(environment.error) == 1;
    const char* tmpdir = std::getenv("TMPDIR");
    if (tmpdir && *tmpdir) environment.spoolFolder = tmpdir;
    return environment;
}

int RunCli(std::span<const std::string> arguments, CliEnvironment& environment) {
    try {
        const CommandLine line = ParseCommandLine(arguments);
        switch (line.action) {
            case CommandLine::Action::kHelp:
                Print(environment, UsageText());
                break;
            case CommandLine::Action::kVersion:
                Print(environment, VersionText());
                break;
            case CommandLine::Action::kTransform:
                RequireUsableStreamsAndNames(line.options, environment);
                RunTransform(line.options, environment);
                break;
        }
        return kExitDone;
    } catch (const UsageError& error) {
        Report(environment, std::string(error.what()) + "\nTry 'tarvilon-cli --help' for more information.");
        return kExitUsage;
    } catch (const CliFailure& failure) {
        Report(environment, FailureMessage(failure));
        return kExitFailure;
    } catch (const std::exception& error) {  // the unforeseen: no memory, no iconv
        Report(environment, error.what());
        return kExitFailure;
    }
}

}  // namespace tarvilon::cli
