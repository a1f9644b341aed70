// Names in messages, quoted by each system's shell table: a POSIX shell's
// (as coreutils quotes) and cmd.exe's, where a backslash is the separator
// of every path and needs no quotes. Both tables are tested on both systems.

#include <gtest/gtest.h>

#include <string>

#include "cli/report/quoted_name.h"
#include "cli/report/shell_quoting.h"

namespace tarvilon::cli {
namespace {

struct QuotingCase {
    std::string name;
    std::string posix;
    std::string windows;
};

TEST(ShellQuotingTest, EachSystemQuotesWhatItsShellNeedsQuoted) {
    const QuotingCase cases[] = {
        {"in.txt", "in.txt", "in.txt"},
        {"nodir\\x.txt", "'nodir\\x.txt'", "nodir\\x.txt"},
        {"C:\\Users\\me\\letter.txt", "'C:\\Users\\me\\letter.txt'", "C:\\Users\\me\\letter.txt"},
        {"\\\\server\\share\\a.txt", "'\\\\server\\share\\a.txt'", "\\\\server\\share\\a.txt"},
        {"", "''", "\"\""},
        {"a b", "'a b'", "\"a b\""},
        {"C:\\my letters\\a.txt", "'C:\\my letters\\a.txt'", "\"C:\\my letters\\a.txt\""},
        // Backslashes before the closing quote are doubled, or the C
        // runtime would read \" as a quote inside the name.
        {"C:\\my letters\\", "'C:\\my letters\\'", "\"C:\\my letters\\\\\""},
        {"a b\\\\", "'a b\\\\'", "\"a b\\\\\\\\\""},
        {"it's", "\"it's\"", "\"it's\""},
        {"a'b c", "\"a'b c\"", "\"a'b c\""},
        // What cmd needs quoted (`cmd /?`): & ( ) [ ] { } ^ = ; ! ' + , ` ~
        {"a&b", "'a&b'", "\"a&b\""},
        {"a(1).txt", "'a(1).txt'", "\"a(1).txt\""},
        {"a[1]", "'a[1]'", "\"a[1]\""},
        {"a]", "a]", "\"a]\""},
        {"{}", "{}", "\"{}\""},
        {"a^b", "'a^b'", "\"a^b\""},
        {"a=b", "'a=b'", "\"a=b\""},
        {"a;b", "'a;b'", "\"a;b\""},
        {"a!", "'a!'", "\"a!\""},
        {"a+b", "a+b", "\"a+b\""},
        {"a,b", "a,b", "\"a,b\""},
        {"a`b", "'a`b'", "\"a`b\""},
        {"x~", "x~", "\"x~\""},
        {"~x", "'~x'", "\"~x\""},
        // and what it leaves alone, unlike a POSIX shell.
        {"#x", "'#x'", "#x"},
        {"$x", "'$x'", "$x"},
        {"a*", "'a*'", "a*"},
        {"a?", "'a?'", "a?"},
        {"100%.txt", "100%.txt", "100%.txt"},
        {"a@b:c/d-e_f.g", "a@b:c/d-e_f.g", "a@b:c/d-e_f.g"},
        // What no Windows name holds but an argument may.
        {"a<b", "'a<b'", "\"a<b\""},
        {"a|b", "'a|b'", "\"a|b\""},
        {"x\"y", "'x\"y'", "\"x\"\"y\""},
        {"a\\\"b", "'a\\\"b'", "\"a\\\\\"\"b\""},
        // Printable non-ASCII stays as it is.
        {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"},
        {"\xd0\xbf\xd1\x80\xd0\xb8 \xd0\xbc\xd0\xb8\xd1\x80", "'\xd0\xbf\xd1\x80\xd0\xb8 \xd0\xbc\xd0\xb8\xd1\x80'",
         "\"\xd0\xbf\xd1\x80\xd0\xb8 \xd0\xbc\xd0\xb8\xd1\x80\""},
        {"\xf0\x9f\x93\x84.txt", "\xf0\x9f\x93\x84.txt", "\xf0\x9f\x93\x84.txt"},  // U+1F4C4, past UTF-16's BMP
        // What would drive the terminal never reaches it.
        {"a\nb", "'a'$'\\n''b'", "\"a<U+000A>b\""},
        {"\x1b]0;x\a", "''$'\\033'']0;x'$'\\a'", "\"<U+001B>]0;x<U+0007>\""},
        {"a\x7f", "'a'$'\\177'", "\"a<U+007F>\""},
        {"\xc2\x9b", "''$'\\302\\233'", "\"<U+009B>\""},
        {"a\xe2\x80\xae"
         "b",
         "'a'$'\\342\\200\\256''b'", "\"a<U+202E>b\""},
        {"\xe0\xe1", "''$'\\340\\341'", "\"<0xE0><0xE1>\""},  // not UTF-8: a name in Windows-1251
    };
    for (const QuotingCase& c : cases) {
        EXPECT_EQ(QuotedName(c.name, kPosixShell), c.posix) << testing::PrintToString(c.name);
        EXPECT_EQ(QuotedName(c.name, kWindowsShell), c.windows) << testing::PrintToString(c.name);
    }
}

TEST(ShellQuotingTest, AWordInASentenceIsAlwaysQuotedInTheShellsWay) {
    const QuotingCase cases[] = {
        {"scramble", "'scramble'", "\"scramble\""},
        {"", "''", "\"\""},
        {"it's", "\"it's\"", "\"it's\""},
        {"a\\", "'a\\'", "\"a\\\\\""},
    };
    for (const QuotingCase& c : cases) {
        EXPECT_EQ(QuotedWord(c.name, kPosixShell), c.posix) << testing::PrintToString(c.name);
        EXPECT_EQ(QuotedWord(c.name, kWindowsShell), c.windows) << testing::PrintToString(c.name);
    }
}

}  // namespace
}  // namespace tarvilon::cli
