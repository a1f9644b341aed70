// tarvilon-cli for Windows: see cli/program/run_cli.h; `tarvilon-cli --help` for the
// usage. The arguments arrive as the system has them, UTF-16, and are UTF-8
// inside like every name of the program.
#include <optional>
#include <string>
#include <vector>

#include "cli/program/run_cli.h"
#include "runtime/system/standard_streams.h"
#include "runtime/win32/utf16.h"

int wmain(int argc, wchar_t** argv) {
    tarvilon::UseBinaryStandardStreams();
    // Before anything else opens a file: see ProcessEnvironment.
    std::optional<tarvilon::cli::CliEnvironment> environment = tarvilon::cli::ProcessEnvironment();
    if (!environment) return tarvilon::cli::kExitFailure;
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        // Only an unpaired surrogate has no UTF-8 form; no file has that name.
        const std::optional<std::string> argument = tarvilon::win32::Utf8FromUtf16(argv[i]);
        if (!argument) {
            if (environment->error >= 0)
                tarvilon::WriteMessage(environment->error,
                                            "tarvilon-cli: argument " + std::to_string(i) + " is not Unicode text\n");
            return tarvilon::cli::kExitUsage;
        }
        arguments.push_back(*argument);
    }
    return tarvilon::cli::RunCli(arguments, *environment);
}
