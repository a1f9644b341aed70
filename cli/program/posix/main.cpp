// tarvilon-cli: see cli/program/run_cli.h; `tarvilon-cli --help` for the usage.
#include <optional>
#include <string>
#include <vector>

#include "cli/program/run_cli.h"
#include "cli/report/translate.h"

int main(int argc, char** argv) {
    // Before anything else opens a file: see ProcessEnvironment.
    std::optional<tarvilon::cli::CliEnvironment> environment = tarvilon::cli::ProcessEnvironment();
    if (!environment) return tarvilon::cli::kExitFailure;
    // Once no file can land on a closed standard stream: the locale's and
    // the catalogue's files are opened here.
    tarvilon::cli::UseUsersLanguage();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return tarvilon::cli::RunCli(arguments, *environment);
}
