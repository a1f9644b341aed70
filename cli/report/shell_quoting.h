#pragma once
// What a shell needs quoted in a name, and how it quotes: the table the one
// quoting of names (quoted_name.h) goes by. Both systems' tables are here, so
// that either build tests both; each system's layer names its own
// (cli/report/posix/system_shell.cpp, cli/report/win32/system_shell.cpp).

#include <string_view>

namespace tarvilon::cli {

enum class TQuoteMarks {
    // 'a b'; an apostrophe as '\'', what the terminal must not get as $'\n'
    // between the quoted parts; a name whose only odd characters are spaces
    // and apostrophes as "it's".
    kApostrophes,
    // "a b"; a quote as "", the backslashes before a quote doubled, as the C
    // runtime splits a command line; what the terminal must not get as
    // <U+000A>, which no Windows name can hold (nor can cmd type it).
    kDoubleQuotes,
};

struct TShellQuoting {
    std::string_view special;         // printable ASCII that needs quotes wherever it stands
    std::string_view specialAtStart;  // ... only as the first character
    std::string_view specialAlone;    // ... only as the whole name
    TQuoteMarks marks;
};

// A POSIX shell, quoted for as coreutils quotes (its "shell-escape" style).
inline constexpr TShellQuoting kPosixShell{" !\"$&'()*;<=>?[\\^`|", "#~", "{}", TQuoteMarks::kApostrophes};

// cmd.exe: the characters `cmd /?` says need quotes in a file name, and
// those an argument may hold though no file name can. A backslash is the
// separator of every path.
inline constexpr TShellQuoting kWindowsShell{" &()[]{}^=;!'+,`~\"<>|", "", "", TQuoteMarks::kDoubleQuotes};

// The shell of the system the program runs on.
const TShellQuoting& SystemShell();

}  // namespace tarvilon::cli
