// tarvilon-cli: see cli/program/run_cli.h; `tarvilon-cli --help` for the usage.
#include <optional>
#include <string>
#include <vector>

#include "cli/program/run_cli.h"

int main(int argc, char** argv) {
    // Before anything else opens a file: see ProcessEnvironment.
    std::optional<tarvilon::cli::CliEnvironment> environment = tarvilon::cli::ProcessEnvironment();
    if (!environment) return tarvilon::cli::kExitFailure;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return tarvilon::cli::RunCli(arguments, *environment);
}
