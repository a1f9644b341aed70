#pragma once
// The command line's own words in the user's language: its help, its usage
// errors, its failures and its progress line. Only the words change: the
// names, the numbers, the bytes written and the exit codes are the same in
// every language. One file per system: cli/report/posix/translate.cpp
// (gettext and the catalogue tarvilon-cli.mo, in the locale's character set)
// and cli/report/win32/translate.cpp (the catalogues of po/ built into the
// program, chosen by the user's interface language).

namespace tarvilon::cli {

// Chooses the language, once, at the start of the program, before the first
// Translate. A run without it (a test's in process) speaks English.
void UseUsersLanguage();

// `text` in the user's language; `text` itself where the catalogue has no
// translation of it (English, the C locale, a text not translated). The
// result lives as long as the program.
const char* Translate(const char* text);

// Marks a text that is only named where it stands (in a table) for the
// catalogue: xgettext collects it as it collects Translate's, and the code
// translates it where it is used.
constexpr const char* Translatable(const char* text) { return text; }

}  // namespace tarvilon::cli
