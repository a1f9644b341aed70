#pragma once
// One encryption or decryption as the options ask: opens the input, picks
// the output, stacks the UTF-8 conversion where asked, transforms, and makes
// the output final. Raises CliFailure; on failure nothing of the run remains.

#include "cli/program/command_line.h"
#include "cli/program/run_cli.h"
#include "cli/program/run_preconditions.h"

namespace tarvilon::cli {

// `ends`: the input and the output as UsableEnds resolved them.
void RunTransform(const TransformOptions& options, const RunEnds& ends, CliEnvironment& environment);

}  // namespace tarvilon::cli
