#pragma once
// tarvilon-cli encrypt|decrypt [-n N | --count N] [--utf8] [-o FILE | --output FILE] [--no-sync] [INPUT]
//
// Options may stand before or after the operands, their values attached
// (-n5, --count=5) or as the next argument, which is then the value whatever
// it looks like (-o --help names a file "--help"); "--" ends the options.
// Each option may be given once. --help, -h and --version where an option
// may stand win over everything else; an option's value or an operand after
// "--" they never are. So does the system's own help switch (SystemHelpSwitch).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/streams/standard_stream_name.h"
#include "engine/substitution_maps.h"

namespace tarvilon::cli {

struct TransformOptions {
    TCipherDirection direction = TCipherDirection::cdEncrypt;
    std::optional<std::uint64_t> count;  // none: the whole input
    bool utf8 = false;
    bool sync = true;  // an output file reaches the disk before it replaces the old one
    // "-" (also when not given): the standard stream. Any other text is a
    // file's name, the empty one included, which names no file.
    std::string output{kStandardStreamName};
    std::string input{kStandardStreamName};

    bool operator==(const TransformOptions&) const = default;
};

struct CommandLine {
    enum class Action { kTransform, kHelp, kVersion };
    Action action = Action::kTransform;
    TransformOptions options;
};

// The spelling of a request for help that the system's own tools take: "/?"
// on Windows; none on POSIX, where "/?" is a file's name. One file per system
// (cli/program/posix/, cli/program/win32/help_switch.cpp).
std::string_view SystemHelpSwitch();

// The arguments after the program's name. Raises UsageError. `helpSwitch`:
// one more spelling of --help, or empty for none.
CommandLine ParseCommandLine(std::span<const std::string> arguments, std::string_view helpSwitch = SystemHelpSwitch());

// A count: a decimal number from 1 up to 2^64 - 1. Raises UsageError.
std::uint64_t ParseCount(const std::string& text);

}  // namespace tarvilon::cli
