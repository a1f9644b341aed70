#include "cli/program/run_cli.h"

#include <cstdio>
#include <exception>
#include <new>

#include "cli/report/cli_failure.h"
#include "cli/report/translate.h"
#include "cli/program/command_line.h"
#include "cli/streams/fd_stream.h"
#include "cli/output/output_destination.h"
#include "cli/program/run_preconditions.h"
#include "cli/program/transform_command.h"
#include "cli/program/usage_text.h"
#include "runtime/system/standard_streams.h"

namespace tarvilon::cli {
namespace {

void Report(const CliEnvironment& environment, const std::string& text) {
    // Nowhere is left to report a failure to report; the exit code still tells.
    if (environment.error < 0) return;
    WriteMessage(environment.error, "tarvilon-cli: " + text + "\n");
}

void Print(CliEnvironment& environment, const std::string& text) {
    RequireStandardOutput(environment);
    FdSink(environment.os, environment.output, OutputName("-"))
        .Write(std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
}

}  // namespace

int RunCli(std::span<const std::string> arguments, CliEnvironment& environment) {
    // Looked up while there is memory to load the catalogue and convert the
    // text; told later without a string of its own, which would need memory
    // too.
    const char* const outOfMemory = Translate("not enough memory");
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
                RunTransform(line.options, UsableEnds(line.options, environment), environment);
                break;
        }
        return kExitDone;
    } catch (const UsageError& error) {
        Report(environment,
               std::string(error.what()) + "\n" + Translate("Try 'tarvilon-cli --help' for more information."));
        return kExitUsage;
    } catch (const CliFailure& failure) {
        Report(environment, FailureMessage(failure));
        return kExitFailure;
    } catch (const std::bad_alloc&) {
        // What the run had begun is undone as for any failure: an output
        // file keeps its bytes.
        char line[256];
        std::snprintf(line, sizeof line, "tarvilon-cli: %s\n", outOfMemory);
        if (environment.error >= 0) WriteMessage(environment.error, line);
        return kExitFailure;
    } catch (const std::exception& error) {  // the unforeseen
        Report(environment, error.what());
        return kExitFailure;
    }
}

}  // namespace tarvilon::cli
