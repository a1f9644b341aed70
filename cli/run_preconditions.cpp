/*
 * Rejects closed standard streams and unusable names before the run opens its files.
 * RequireUsableStreamsAndNames checks the input, then the output, and throws at the first problem,
 * so a later one goes unreported. A negative descriptor in the environment marks a closed stream.
 */
#include "cli/run_preconditions.h"

#include <cerrno>

#include "cli/cli_failure.h"
#include "cli/output_name_limit.h"
#include "cli/system_words.h"

namespace tarvilon::cli {
namespace {

bool IsStandardStream(const std::string& name) { return name == "-"; }

CliFailure ClosedStream(const char* name) {
    // No call has failed here: EBADF is supplied by hand, and IoErrorText words it when
    // SystemWords has nothing.
    return CliFailure(name, SystemWords(EBADF, ErrorCodeKind::kErrno).value_or(IoErrorText(EBADF)), EBADF);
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
        RequireReplaceableFullPath(options.output);
    }
}

}  // namespace tarvilon::cli
