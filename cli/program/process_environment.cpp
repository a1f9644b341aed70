/*
 * Gathers what a run needs from the process itself, settling the standard descriptors before
 * anything else is asked.
 */
#include <optional>
#include <string>

#include "cli/output/process_guard.h"
#include "cli/program/run_cli.h"
#include "runtime/system/os_calls.h"
#include "runtime/system/standard_streams.h"
#include "runtime/system/temporary_folder.h"

namespace tarvilon::cli {

std::optional<CliEnvironment> ProcessEnvironment() {
    CliEnvironment environment{SystemOsCalls()};
    // Going through pointers lets the -1 below land in the environment itself.
    for (int* fd : {&environment.input, &environment.output, &environment.error}) {
        switch (HoldIfClosed(*fd)) {
            case StartingStream::kOpen:
                break;
            case StartingStream::kClosedAndHeld:
                *fd = -1;
                break;
            case StartingStream::kClosedUnheld:
                return std::nullopt;
        }
    }
    // Has to follow the loop, which may have made error -1; ShowsProgress is then not called.
    environment.errorIsTerminal = environment.error >= 0 && ShowsProgress(environment.error);
    // Without a user's folder the default "/tmp" stays.
    if (const std::optional<std::string> folder = UsersTemporaryFolder()) environment.spoolFolder = *folder;
    environment.guard = &ProcessGuard();
    return environment;
}

}  // namespace tarvilon::cli
