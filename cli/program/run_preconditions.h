#pragma once
// What a run needs before it opens anything, so that a run that cannot work
// touches nothing:
// - the standard streams it uses are open: one closed when the program
//   started (`>&-`, `<&-`) is reported as "standard output: Bad file
//   descriptor";
// - its names can name a file: the empty name names none ("'': File not
//   found", as `cat ''` says), and an output whose full path is longer than
//   the system's limit (PATH_MAX) is refused, so that the second run in a
//   very deep folder says the same as the first instead of the first making
//   a file that the second then cannot find again to replace.
// - a name of a descriptor (/dev/stdin, /dev/stdout, /dev/fd/N) has that
//   descriptor open, now that the run has opened nothing that could have
//   taken its number.
// Each raises CliFailure.

#include <optional>
#include <string>

#include "cli/program/command_line.h"
#include "cli/program/run_cli.h"

namespace tarvilon::cli {

// The descriptor an input or output is read or written through when its name
// stands for one (runtime/system/descriptor_name.h): a standard stream's as the
// environment has it, -1 for one closed at the start; any other as it is.
// Raises CliFailure for a name that cannot be followed.
std::optional<int> NamedDescriptor(const std::string& name, const CliEnvironment& environment);

void RequireStandardOutput(const CliEnvironment& environment);

void RequireUsableStreamsAndNames(const TransformOptions& options, const CliEnvironment& environment);

}  // namespace tarvilon::cli
