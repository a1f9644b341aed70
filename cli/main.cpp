// tarvilon-cli: see cli/run_cli.h; `tarvilon-cli --help` for the usage.
#include <string>
#include <vector>

#include "cli/run_cli.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    tarvilon::cli::CliEnvironment environment = tarvilon::cli::ProcessEnvironment();
    return tarvilon::cli::RunCli(arguments, environment);
}
