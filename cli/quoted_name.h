#pragma once
// File names and other user-given words as messages show them, quoted the way
// coreutils quotes them (its "shell-escape" style): the result can be pasted
// into a shell as it stands, and no byte of the name reaches the terminal raw
// unless it is a printable character. A name with a newline cannot forge a
// line of its own, one with an escape sequence cannot drive the terminal.
//
//   in.txt        in.txt            (nothing to quote)
//   ""            ''
//   a b           'a b'
//   it's          "it's"
//   a<LF>b        'a'$'\n''b'
//   <ESC>]0;x<BEL>  ''$'\033'']0;x'$'\a'
//
// Names are bytes; valid UTF-8 prints as it is (Russian names stay readable),
// everything else the terminal might act on is written as an escape: control
// characters (C0, DEL, C1), the line and paragraph separators, the
// bidirectional overrides, and bytes that are not UTF-8 (a Windows-1251 name
// shows its bytes in octal).

#include <string>
#include <string_view>

namespace tarvilon::cli {

// Quoted only when the name needs it: "NAME: TEXT" at the start of a message.
std::string QuotedName(std::string_view name);

// Always quoted: a word inside a sentence ("unknown command 'x'").
std::string QuotedWord(std::string_view word);

}  // namespace tarvilon::cli
