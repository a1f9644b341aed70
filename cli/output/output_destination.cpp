/*
 * Turns an output request into the destination a run writes to. The name or a flag picks between
 * the already open descriptor and a named file; both paths refuse an output that is the input file
 * before building anything to write with. A destination that writes directly is then wrapped in a
 * spool if the request asks for its bytes to be held.
 */
#include "cli/output/output_destination.h"

#include <memory>

#include "cli/report/cli_failure.h"
#include "cli/report/translate.h"
#include "cli/output/direct_output.h"
#include "cli/output/replacing_output.h"
#include "cli/output/spooled_output.h"
#include "runtime/system/status.h"

namespace tarvilon::cli {
namespace {

CliFailure SameFileRefusal(const std::string& name) {
    return CliFailure(name, Translate("Input and output are the same file"));
}

// A direct output cannot take back what it was given: when the run may still
// fail late, its bytes wait until it has succeeded.
std::unique_ptr<OutputDestination> HeldIfNeeded(OsCalls& os, const OutputRequest& request,
                                                std::unique_ptr<OutputDestination> direct) {
    if (!request.holdUntilValid) return direct;
    // The guard is dereferenced here and for each named output, so it may be null only for an
    // unheld descriptor.
    return std::make_unique<SpooledOutput>(os, std::move(direct), request.spoolFolder, *request.guard);
}

std::unique_ptr<OutputDestination> OpenStandardOutput(OsCalls& os, const OutputRequest& request) {
    const std::string name = OutputName(request.path);
    const FileStatus output = NamingFailures(name, [&] { return StatusOf(os, request.standardOutput); });
    if (IsSameFile(output, request.input)) throw SameFileRefusal(name);
    return HeldIfNeeded(os, request, std::make_unique<DirectOutput>(os, request.standardOutput, name));
}

std::unique_ptr<OutputDestination> OpenNamedOutput(OsCalls& os, const OutputRequest& request) {
    const std::string& path = request.path;
    // None: a new file.
    const std::optional<FileStatus> target = NamingFailures(path, [&] { return StatusOfName(os, path); });
    // Links are followed, so a link to the input is refused too; a name that leads to nothing
    // skips the check.
    if (target && IsSameFile(*target, request.input)) throw SameFileRefusal(path);
    auto output = std::make_unique<ReplacingOutput>(os, path, request.sync, request.spoolFolder, *request.guard);
    if (!output->WritesDirectly()) return output;
    return HeldIfNeeded(os, request, std::move(output));
}

}  // namespace

std::string OutputName(const std::string& path) {
    return IsStandardStreamName(path) ? std::string(kStandardOutputName) : path;
}

std::unique_ptr<OutputDestination> OpenOutput(OsCalls& os, const OutputRequest& request) {
    // With throughDescriptor set, the bytes go to the descriptor while failures still carry the
    // path given.
    const bool direct = IsStandardStreamName(request.path) || request.throughDescriptor;
    return direct ? OpenStandardOutput(os, request) : OpenNamedOutput(os, request);
}

}  // namespace tarvilon::cli
