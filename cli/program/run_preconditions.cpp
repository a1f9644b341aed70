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

// The descriptor a name stands for, a standard stream's as the environment
// has it; none for a file's name.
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

// One end, resolved and checked: `streamName` and `stream` are its standard
// stream's.
RunEnd Resolved(const std::string& path, const char* streamName, int stream, const CliEnvironment& environment) {
    if (IsStandardStreamName(path)) {
        if (stream < 0) throw ClosedStream(streamName);
        return {RunEnd::Kind::kStandardStream, stream, path, streamName};
    }
    if (const std::optional<int> fd = NamedDescriptor(path, environment)) {
        RequireOpenDescriptor(path, *fd, environment);
        return {RunEnd::Kind::kDescriptor, *fd, path, path};
    }
    RequireNameOfAFile(path);
    return {RunEnd::Kind::kFile, -1, path, path};
}

}  // namespace

void RequireStandardOutput(const CliEnvironment& environment) {
    if (environment.output < 0) throw ClosedStream(kStandardOutputName);
}

RunEnds UsableEnds(const TransformOptions& options, const CliEnvironment& environment) {
    // Braces evaluate in order: the input first.
    RunEnds ends{Resolved(options.input, kStandardInputName, environment.input, environment),
                 Resolved(options.output, kStandardOutputName, environment.output, environment)};
    if (ends.output.kind == RunEnd::Kind::kFile) RequireReplaceableFullPath(ends.output.path);
    return ends;
}

}  // namespace tarvilon::cli
