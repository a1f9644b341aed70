/*
 * Checks a run's streams and names before the run opens them, and resolves names that stand for
 * descriptors. Input and output each go one of three ways: standard stream, named descriptor or
 * file name. What fails leaves as a CliFailure under the name the user gave or the stream's own.
 */
#include "cli/program/run_preconditions.h"

#include <cerrno>

#include "cli/report/cli_failure.h"
#include "cli/program/output_name_limit.h"
#include "runtime/system/descriptor_name.h"
#include "runtime/system/status.h"
#include "runtime/system/system_words.h"

namespace tarvilon::cli {
namespace {

CliFailure ClosedStream(const char* name) {
    return CliFailure(name, SystemWords(EBADF, ErrorCodeKind::kErrno).value_or(IoErrorText(EBADF)), EBADF);
}

// Said as for a standard stream closed at the start: the status of a
// descriptor fails only where it is not open.
void RequireOpenDescriptor(const std::string& name, int fd, const CliEnvironment& environment) {
    // A -1 is refused without asking the system; any other number is open if its status can be
    // read.
    bool open = fd >= 0;
    try {
        if (open) StatusOf(environment.os, fd);
    } catch (const EInOutError&) {
        open = false;
    }
    if (!open) throw ClosedStream(name.c_str());
}

void RequireNameOfAFile(const std::string& name) {
    // Told as ENOENT without a system call.
    if (name.empty()) throw FileCallFailure(name, ENOENT);
}

}  // namespace

std::optional<int> NamedDescriptor(const std::string& name, const CliEnvironment& environment) {
    std::optional<int> named;
    try {
        named = DescriptorNamed(environment.os, name);
    } catch (const EInOutError& error) {
        throw FileCallFailure(name, error);
    }
    if (!named) return std::nullopt;
    // The numbers 0 to 2 go through the environment, not the system: if standard output was closed
    // at the start, a placeholder may hold descriptor 1, and only environment.output, being -1,
    // still tells that the stream is closed. A name for descriptor 7 gives 7.
    switch (*named) {
        case 0:
            return environment.input;
        case 1:
            return environment.output;
        case 2:
            return environment.error;
        default:
            return named;
    }
}

void RequireStandardOutput(const CliEnvironment& environment) {
    if (environment.output < 0) throw ClosedStream(kStandardOutputName);
}

void RequireUsableStreamsAndNames(const TransformOptions& options, const CliEnvironment& environment) {
    // In the order the run opens them: the input first.
    if (IsStandardStreamName(options.input)) {
        if (environment.input < 0) throw ClosedStream(kStandardInputName);
    } else if (const std::optional<int> fd = NamedDescriptor(options.input, environment)) {
        RequireOpenDescriptor(options.input, *fd, environment);
    } else {
        RequireNameOfAFile(options.input);
    }
    if (IsStandardStreamName(options.output)) {
        RequireStandardOutput(environment);
    } else if (const std::optional<int> fd = NamedDescriptor(options.output, environment)) {
        RequireOpenDescriptor(options.output, *fd, environment);
    } else {
        RequireNameOfAFile(options.output);
        // Asked only of a name that stands for a file, since writing through a descriptor replaces
        // nothing.
        RequireReplaceableFullPath(options.output);
    }
}

}  // namespace tarvilon::cli
