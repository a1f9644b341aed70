// How failures read on the command line: names quoted as coreutils quotes
// them, so that no name can forge a line or drive the terminal, and bare
// I/O error numbers completed with the system's words.

#include <errno.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/report/cli_failure.h"
#include "cli/report/quoted_name.h"
#include "runtime/system/io_error_text.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::cli {
namespace {

TEST(QuotedNameTest, QuotesAsCoreutilsDoesOnlyWhereANameNeedsIt) {
    // What `ls --quoting-style=shell-escape` (coreutils 9.1) shows for these
    // names, except where marked.
    const struct {
        std::string name;
        std::string shown;
    } cases[] = {
        {"in.txt", "in.txt"},
        {"/tmp/a-b_c,d%e+f:g@h]", "/tmp/a-b_c,d%e+f:g@h]"},
        {"", "''"},
        {"a b", "'a b'"},
        {"it's", "\"it's\""},
        {"a b'c", "\"a b'c\""},
        {"a$'", "'a$'\\'''"},
        {"x#'", "'x#'\\'''"},
        {"a\ntarvilon-cli: fake", "'a'$'\\n''tarvilon-cli: fake'"},
        {"\x1b]0;x\a", "''$'\\033'']0;x'$'\\a'"},
        {"\n\n", "''$'\\n\\n'"},
        {"\t", "''$'\\t'"},
        {"\r", "''$'\\r'"},
        {"\v\f\b", "''$'\\v\\f\\b'"},
        {"\x01", "''$'\\001'"},
        {"\n'x", "''$'\\n'\\''x'"},
        {"a\x7f", "'a'$'\\177'"},
        {"\xc2\x9b", "''$'\\302\\233'"},           // U+009B, the 8-bit control sequence introducer
        {"\xe0\xe1", "''$'\\340\\341'"},           // not UTF-8: a name in Windows-1251
        {"\xe0\x80\xaf", "''$'\\340\\200\\257'"},  // an overlong '/'
        {"\xed\xa0\x80", "''$'\\355\\240\\200'"},  // a surrogate
        {"a\xe2\x80\xa8"
         "b",
         "'a'$'\\342\\200\\250''b'"},  // U+2028, line separator
        {"a\xe2\x80\xae"
         "b",
         "'a'$'\\342\\200\\256''b'"},  // U+202E: coreutils shows it raw
        {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"},
        {"\xd0\xbf\xd1\x80\xd0\xb8 \xd0\xbc\xd0\xb8\xd1\x80", "'\xd0\xbf\xd1\x80\xd0\xb8 \xd0\xbc\xd0\xb8\xd1\x80'"},
        {"~x", "'~x'"},
        {"x~", "x~"},
        {"#x", "'#x'"},
        {"x#", "x#"},
        {"{", "'{'"},
        {"{}", "{}"},
        {"a{", "a{"},
        {"a\\b", "'a\\b'"},
        {"a?", "'a?'"},
        {"=a", "'=a'"},
        {"!x", "'!x'"},
        {"*", "'*'"},
    };
    for (const auto& c : cases) EXPECT_EQ(QuotedName(c.name), c.shown) << testing::PrintToString(c.name);
}

TEST(QuotedNameTest, AWordInASentenceIsAlwaysQuoted) {
    EXPECT_EQ(QuotedWord("scramble"), "'scramble'");
    EXPECT_EQ(QuotedWord(""), "''");
    EXPECT_EQ(QuotedWord("it's"), "\"it's\"");
    EXPECT_EQ(QuotedWord("a\nb"), "'a'$'\\n''b'");
}

// Every byte alone, and between others: what a shell reads back from the
// quoted form is the name, and the quoted form holds nothing but printable
// ASCII and whole printable UTF-8 characters.
TEST(QuotedNameTest, TheShellReadsBackEveryNameAndTheTerminalGetsNoControlCharacter) {
    std::vector<std::string> names;
    for (int b = 1; b < 256; ++b) {
        names.push_back(std::string(1, static_cast<char>(b)));
        names.push_back("a" + std::string(1, static_cast<char>(b)) + "'b");
    }
    names.insert(names.end(), {"", "''", "'", "\\'", "$'\\n'", "\xd1\x8f\n\xd1\x8f", "\xd1", "\xf4\x90\x80\x80",
                               "\xc2\x9b[2J", "a\xc2\x80"});
    test::TempDir dir;
    std::string script = "set -e\n";
    for (const std::string& name : names) {
        const std::string shown = QuotedName(name);
        script += "printf '%s\\0' " + shown + "\n";
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const auto byte = static_cast<unsigned char>(shown[i]);
            ASSERT_TRUE(byte >= 0x20 && byte != 0x7F) << testing::PrintToString(name) << " shows " << shown;
            // No C1 control in its UTF-8 form (C2 80 to C2 9F).
            ASSERT_FALSE(byte == 0xC2 && i + 1 < shown.size() && static_cast<unsigned char>(shown[i + 1]) < 0xA0)
                << testing::PrintToString(name) << " shows " << shown;
        }
    }
    test::WriteBytes(dir.File("script"), test::ToBytes(script));
    const std::string command = "timeout 10 bash " + dir.File("script") + " > " + dir.File("out");
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string expected;
    for (const std::string& name : names) expected += name + '\0';
    const test::Bytes got = test::ReadBytes(dir.File("out"));
    EXPECT_EQ(std::string(got.begin(), got.end()), expected);
}

TEST(FailureMessageTest, NamesAreQuotedAndBareNumbersGetTheSystemsWords) {
    const struct {
        CliFailure failure;
        std::string message;
    } cases[] = {
        {FileCallFailure("in.txt", ENOENT), "in.txt: File not found"},
        {FileCallFailure("", ENOENT), "'': File not found"},
        {FileCallFailure("a b", EACCES), "'a b': File access denied"},
        {FileCallFailure("x\ny", ENAMETOOLONG), "'x'$'\\n''y': Invalid filename"},
        {FileCallFailure("/", EISDIR), "/: File access denied"},
        {FileCallFailure("out", EROFS), "out: I/O error 30 (Read-only file system)"},
        {FileCallFailure("out", EPIPE), "out: I/O error 32 (Broken pipe)"},
        {FileCallFailure("loop", ELOOP), "loop: I/O error 40 (Too many levels of symbolic links)"},
        {FileCallFailure("/dev/sr0", EBUSY), "/dev/sr0: I/O error 16 (Device or resource busy)"},
        {FileCallFailure("out", 4095), "out: I/O error 4095"},  // a number the system has no words for
        // The standard streams' names are the program's own words, never quoted.
        {FileCallFailure(kStandardOutputName, ENOSPC), "standard output: I/O error 28 (No space left on device)"},
        {FileCallFailure(kStandardInputName, EIO), "standard input: I/O error 5 (Input/output error)"},
        // A text of the program's own stays as it is.
        {CliFailure("in", "line 1, column 2: invalid UTF-8"), "in: line 1, column 2: invalid UTF-8"},
        {CliFailure("in", "I/O error 5"), "in: I/O error 5"},
    };
    for (const auto& c : cases) EXPECT_EQ(FailureMessage(c.failure), c.message) << c.failure.what();
    // The window keeps its bare texts.
    EXPECT_EQ(IoErrorText(EROFS), "I/O error 30");
    EXPECT_EQ(FileCallFailure("out", EROFS).Text(), "I/O error 30");
}

}  // namespace
}  // namespace tarvilon::cli
