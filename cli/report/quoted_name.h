#pragma once
// File names and other user-given words as messages show them, quoted as the
// system's shell needs them (shell_quoting.h): the result can be pasted into
// that shell as it stands, and no byte of the name reaches the terminal raw
// unless it is a printable character. A name with a newline cannot forge a
// line of its own, one with an escape sequence cannot drive the terminal.
//
//   name              POSIX (as coreutils)     Windows (cmd.exe)
//   in.txt            in.txt                   in.txt          (nothing to quote)
//   nodir\x.txt       'nodir\x.txt'            nodir\x.txt
//   ""                ''                       ""
//   a b               'a b'                    "a b"
//   it's              "it's"                   "it's"
//   a<LF>b            'a'$'\n''b'              "a<U+000A>b"
//   <ESC>]0;x<BEL>    ''$'\033'']0;x'$'\a'     "<U+001B>]0;x<U+0007>"
//
// Names are bytes; valid UTF-8 prints as it is (Russian names stay readable),
// everything else the terminal might act on is written as an escape: control
// characters (C0, DEL, C1), the line and paragraph separators, the
// bidirectional overrides, and bytes that are not UTF-8 (a Windows-1251 name
// shows its bytes in octal on POSIX, as <0xF2> on Windows).

#include <string>
#include <string_view>

#include "cli/report/shell_quoting.h"

namespace tarvilon::cli {

// Quoted only when the name needs it: "NAME: TEXT" at the start of a message.
std::string QuotedName(std::string_view name, const TShellQuoting& shell = SystemShell());

// Always quoted: a word inside a sentence ("unknown command 'x'").
std::string QuotedWord(std::string_view word, const TShellQuoting& shell = SystemShell());

}  // namespace tarvilon::cli
