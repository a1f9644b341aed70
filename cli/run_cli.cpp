#include "cli/run_cli.h"

#include <unistd.h>

#include <cstdlib>
#include <exception>

#include "cli/cli_failure.h"
#include "cli/command_line.h"
#include "cli/input/fd_stream.h"
#include "cli/output/output_destination.h"
#include "cli/transform_command.h"
#include "cli/usage_text.h"

namespace tarvilon::cli {
namespace {

void Report(const CliEnvironment& environment, const std::string& text) {
    const std::string line = "tarvilon-cli: " + text + "\n";
    // Nowhere is left to report a failure to report.
    [[maybe_unused]] const ssize_t ignored = ::write(environment.error, line.data(), line.size());
}

void Print(CliEnvironment& environment, const std::string& text) {
    FdSink(environment.os, environment.output, OutputName(""))
        .Write(std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
}

}  // namespace

CliEnvironment ProcessEnvironment() {
    CliEnvironment environment{SystemFileSystemCalls()};
    environment.errorIsTerminal = ::isatty(environment.error) == 1;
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
                RunTransform(line.options, environment);
                break;
        }
        return kExitDone;
    } catch (const UsageError& error) {
        Report(environment, std::string(error.what()) + "\nTry 'tarvilon-cli --help' for more information.");
        return kExitUsage;
    } catch (const std::exception& error) {  // CliFailure and the unforeseen (no memory, no iconv)
        Report(environment, error.what());
        return kExitFailure;
    }
}

}  // namespace tarvilon::cli
