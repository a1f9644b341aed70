#include "cli/run_preconditions.h"

#include <limits.h>
#include <string.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "cli/cli_failure.h"

namespace tarvilon::cli {
namespace {

bool IsStandardStream(const std::string& name) { return name == "-"; }

CliFailure ClosedStream(const char* name) { return CliFailure(name, ::strerrordesc_np(EBADF), EBADF); }

// Whether the absolute path `path` stands for (the current folder's path, a
// slash and `path`, unless it is absolute; links not resolved) is longer than
// PATH_MAX allows. A file can be made by such a name, relative to the current
// folder, but not resolved to its full path when it is to be replaced.
bool FullPathTooLong(const std::string& path) {
    if (path.starts_with('/')) return path.size() >= PATH_MAX;
    const std::unique_ptr<char, decltype(&::free)> folder(::getcwd(nullptr, 0), &::free);
    if (!folder) return errno == ENAMETOOLONG || errno == ERANGE;
    return ::strlen(folder.get()) + 1 + path.size() >= PATH_MAX;
}

void RequireNameOfAFile(const std::string& name) {
    if (name.empty()) throw FileCallFailure(name, ENOENT);
}

}  // namespace

void RequireStandardOutput(const CliEnvironment& environment) {
    if (environment.output < 0) throw ClosedStream(kStandardOutputName);
}

void RequireUsableStreamsAndNames(const TransformOptions& options, const CliEnvironment& environment) {
    // In the order the run opens them: the input first.
    if (IsStandardStream(options.input)) {
        if (environment.input < 0) throw ClosedStream(kStandardInputName);
    } else {
        RequireNameOfAFile(options.input);
    }
    if (IsStandardStream(options.output)) {
        RequireStandardOutput(environment);
    } else {
        RequireNameOfAFile(options.output);
        if (FullPathTooLong(options.output))
            throw CliFailure(options.output,
                             "Invalid filename (its full path is longer than " + std::to_string(PATH_MAX - 1) +
                                 " bytes)",
                             ENAMETOOLONG);
    }
}

}  // namespace tarvilon::cli
