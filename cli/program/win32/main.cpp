// tarvilon-cli for Windows: see cli/program/run_cli.h; `tarvilon-cli --help` for the
// usage. The arguments arrive as the system has them, UTF-16, and are UTF-8
// inside like every name of the program.
#include <optional>
#include <string>
#include <vector>

#include "cli/program/run_cli.h"
#include "cli/report/fill_in.h"
#include "cli/report/translate.h"
#include "runtime/system/standard_streams.h"
#include "runtime/win32/utf16.h"

int wmain(int argc, wchar_t** argv) {
    tarvilon::UseBinaryStandardStreams();
    // Before anything else opens a file: see ProcessEnvironment.
    std::optional<tarvilon::cli::CliEnvironment> environment = tarvilon::cli::ProcessEnvironment();
    if (!environment) return tarvilon::cli::kExitFailure;
    tarvilon::cli::UseUsersLanguage();
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        // Only an unpaired surrogate has no UTF-8 form; no file has that name.
        const std::optional<std::string> argument = tarvilon::win32::Utf8FromUtf16(argv[i]);
        if (!argument) {
            if (environment->error >= 0)
                // TRANSLATORS: %s is the argument's place on the command line, from 1.
                tarvilon::WriteMessage(environment->error,
                                       "tarvilon-cli: " +
                                           tarvilon::cli::FillIn(tarvilon::cli::Translate(
                                                                     "argument %s is not Unicode text"),
                                                                 {std::to_string(i)}) +
                                           "\n");
            return tarvilon::cli::kExitUsage;
        }
        arguments.push_back(*argument);
    }
    return tarvilon::cli::RunCli(arguments, *environment);
}
