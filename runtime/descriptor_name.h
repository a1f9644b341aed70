#pragma once
// Names that stand for one of the program's own open descriptors rather than
// for a file, as the shell takes them in its redirections: /dev/stdin,
// /dev/stdout, /dev/stderr, /dev/fd/N and /proc/self/fd/N. An output so named
// is written through the descriptor, wherever it leads: appended to the file
// `>>` opened, into a pipe. Followed as a link instead, /dev/stdout would
// lead to the file the shell opened, and replacing that file would lose what
// the shell had written to it before and after the run; a pipe has no name
// to follow at all. An input so named is read through the descriptor, from
// where it stands, as standard input is, not opened anew from its start.
// One file per system: cli/posix/, cli/win32/descriptor_name.cpp.

#include <optional>
#include <string_view>

namespace tarvilon::cli {

// The descriptor `name` stands for, if it stands for one.
std::optional<int> DescriptorNamed(std::string_view name);

}  // namespace tarvilon::cli
