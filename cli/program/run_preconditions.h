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

// An input's or an output's name, resolved once for the whole run: the
// standard stream ("-"), a descriptor the name stands for
// (runtime/system/descriptor_name.h: /dev/stdin, /dev/fd/N, /proc/self/fd/N;
// a standard stream's as the environment has it), or a file by its name.
struct RunEnd {
    enum class Kind { kStandardStream, kDescriptor, kFile };
    Kind kind = Kind::kStandardStream;
    int fd = -1;       // the stream's or the named descriptor's; -1 for a file
    std::string path;  // as the command line gave it
    std::string name;  // as messages name it: "standard input", "standard output" or the path
};

struct RunEnds {
    RunEnd input, output;
};

void RequireStandardOutput(const CliEnvironment& environment);

// Each end resolved and checked as above, in the order the run opens them:
// the input first. Raises CliFailure, also for a name that cannot be followed.
RunEnds UsableEnds(const TransformOptions& options, const CliEnvironment& environment);

}  // namespace tarvilon::cli
