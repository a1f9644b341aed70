/*
 * Checks how ParseCommandLine turns a list of words into an action with its options, or refuses it
 * with a UsageError. The tests are tables: a row's words go through the parser, and what comes
 * back is compared with the row's action, options or message. Rows that ask for help or a version
 * are compared by action alone, while rows that ask for a transform must match in every option
 * too. PrintTo spells the options out, so that a failed comparison can be read. No files are
 * opened and the tests share no state, so rows may be added or moved freely.
 */
#include "cli/program/command_line.h"

#include <gtest/gtest.h>

#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "cli/report/cli_failure.h"
#include "cli/report/quoted_name.h"
#include "cli/report/shell_quoting.h"

namespace tarvilon::cli {

// For the messages of a failed case.
void PrintTo(const TransformOptions& o, std::ostream* out) {
    *out << (o.direction == TCipherDirection::cdEncrypt ? "encrypt" : "decrypt") << " count "
         << (o.count ? std::to_string(*o.count) : "none") << (o.utf8 ? " utf8" : "") << (o.sync ? "" : " no-sync")
         << " output '" << o.output << "' input '" << o.input << "'";
}

namespace {

using Args = std::vector<std::string>;
constexpr auto kEncrypt = TCipherDirection::cdEncrypt;
constexpr auto kDecrypt = TCipherDirection::cdDecrypt;

// Passes no help switch, so the parser falls back on its default. Rows that need a given switch
// whatever the system call ParseCommandLine themselves.
CommandLine Parse(const Args& args) { return ParseCommandLine(args); }

constexpr auto kHelp = CommandLine::Action::kHelp;
constexpr auto kVersion = CommandLine::Action::kVersion;
constexpr auto kTransform = CommandLine::Action::kTransform;

// A line and what it asks for: the options, where that is a transform.
struct ActionCase {
    // The words after the program's name: the first element is already a command or an option, and
    // an empty list is a line with nothing typed.
    Args args;
    CommandLine::Action action;
    TransformOptions expected;  // for kTransform
};

// Takes a span so that tables of different lengths can share it. A mismatch is recorded and the
// loop goes on to the next row, but a UsageError is not caught here: a row the parser refuses ends
// the whole test as a failure, and the rows after it are not tried.
void ExpectActions(std::span<const ActionCase> cases) {
    for (const ActionCase& c : cases) {
        const CommandLine line = Parse(c.args);
        EXPECT_EQ(line.action, c.action) << testing::PrintToString(c.args);
        // For help and version the options are left open: in `encrypt -o out -h in` some were
        // already given before -h, and a row's {} says nothing about what the parser keeps of
        // them.
        if (c.action == kTransform) {
            EXPECT_EQ(line.options, c.expected) << testing::PrintToString(c.args);
        }
    }
}

// The rows also fix the defaults: no count, no utf8, sync on, and "-" for a name that is not
// given. "-n5", "-n 5", "--count=5" and "--count 5" are four spellings of one thing.
// 18446744073709551615 is the largest count that fits in 64 bits and must come through unchanged.
TEST(CommandLineTest, ReadsEveryFormOfTheOptionsInAnyOrder) {
    const struct {
        Args args;
        // Output stands before input, the reverse of how a reader may expect it. Both are strings,
        // so a row with the two swapped still compiles and shows up only as a failed comparison. A
        // {} for the count means that none was given, which is not the same as any number.
        TransformOptions expected;
    } cases[] = {
        // direction, count, utf8, sync, output, input
        {{"encrypt"}, {kEncrypt, {}, false, true, "-", "-"}},
        {{"decrypt", "in.txt"}, {kDecrypt, {}, false, true, "-", "in.txt"}},
        {{"encrypt", "-n", "5", "in"}, {kEncrypt, 5, false, true, "-", "in"}},
        {{"encrypt", "-n5", "--utf8", "-oout", "in"}, {kEncrypt, 5, true, true, "out", "in"}},
        {{"--count=127", "decrypt", "--output=out", "--no-sync"}, {kDecrypt, 127, false, false, "out", "-"}},
        {{"decrypt", "in", "--count", "18446744073709551615"},
         {kDecrypt, 18446744073709551615u, false, true, "-", "in"}},
        {{"encrypt", "-", "-o", "-"}, {kEncrypt, {}, false, true, "-", "-"}},
        {{"encrypt", "--", "-n"}, {kEncrypt, {}, false, true, "-", "-n"}},
        {{"decrypt", "-o", "--utf8"}, {kDecrypt, {}, false, true, "--utf8", "-"}},
        // The empty name is a name (of no file), not the standard stream.
        {{"encrypt", "", "-o", ""}, {kEncrypt, {}, false, true, "", ""}},
        {{"encrypt", "--output=", "--", ""}, {kEncrypt, {}, false, true, "", ""}},
    };
    for (const auto& c : cases) {
        const CommandLine line = Parse(c.args);
        EXPECT_EQ(line.action, CommandLine::Action::kTransform) << testing::PrintToString(c.args);
        EXPECT_EQ(line.options, c.expected) << testing::PrintToString(c.args);
    }
}

TEST(CommandLineTest, HelpAndVersionWinOverEverythingBeforeTheEndOfOptions) {
    EXPECT_EQ(Parse({"--help"}).action, CommandLine::Action::kHelp);
    // A count of 0 is refused when it stands without -h, so a bad value seen earlier on the line
    // must not stop the parser from reaching the help that follows.
    EXPECT_EQ(Parse({"encrypt", "-n", "0", "-h"}).action, CommandLine::Action::kHelp);
    // "frobnicate" is no command, yet the version is still what the line asks for.
    EXPECT_EQ(Parse({"--version", "frobnicate"}).action, CommandLine::Action::kVersion);
    EXPECT_EQ(Parse({"encrypt", "--", "--help"}).options.input, "--help");
}

// The last two rows have no command and still succeed. In `-o --help --version`, -o takes --help
// as its name, which leaves --version as the first word standing where an option may. In `-n -h
// --version` the value -h is no number either, and the version wins over that as well.
TEST(CommandLineTest, HelpAndVersionCountOnlyWhereAnOptionMayStand) {
    // An option's value is the next argument whatever it looks like, as
    // getopt takes it: `-o "$out"` with out=-h must write that file, not
    // print the help and leave the script believing the output was made.
    const ActionCase cases[] = {
        {{"encrypt", "-o", "--help", "in"}, kTransform, {kEncrypt, {}, false, true, "--help", "in"}},
        {{"encrypt", "-o", "-h", "in"}, kTransform, {kEncrypt, {}, false, true, "-h", "in"}},
        {{"decrypt", "--output", "--version"}, kTransform, {kDecrypt, {}, false, true, "--version", "-"}},
        {{"encrypt", "-o-h"}, kTransform, {kEncrypt, {}, false, true, "-h", "-"}},
        {{"encrypt", "--output=--help"}, kTransform, {kEncrypt, {}, false, true, "--help", "-"}},
        {{"encrypt", "--", "--help"}, kTransform, {kEncrypt, {}, false, true, "-", "--help"}},
        {{"encrypt", "-o", "x", "--", "-h"}, kTransform, {kEncrypt, {}, false, true, "x", "-h"}},
        {{"encrypt", "--help"}, kHelp, {}},
        {{"encrypt", "-o", "out", "-h", "in"}, kHelp, {}},
        {{"-h", "--", "encrypt"}, kHelp, {}},
        // The value of -o is "--", which then ends nothing.
        {{"encrypt", "-o", "--", "--help"}, kHelp, {}},
        {{"-o", "--help", "--version"}, kVersion, {}},
        {{"-n", "-h", "--version"}, kVersion, {}},
    };
    ExpectActions(cases);
}

// A long option may be shortened while no other starts the same way, as
// getopt_long takes it; the error then names it in full.
TEST(CommandLineTest, LongOptionsMayBeShortenedWhileUnambiguous) {
    // The long options used here begin with u, n, o, c, h and v, so a single letter is enough to
    // pick one, as in "--u" or "--c". A new long option that starts with one of these letters
    // makes such rows ambiguous. A shortened option still takes its value from the next word:
    // after "--o", "--v" is a file name.
    const ActionCase cases[] = {
        {{"encrypt", "--utf", "in"}, kTransform, {kEncrypt, {}, true, true, "-", "in"}},
        {{"decrypt", "--u", "--no", "--out=x", "--c", "5"}, kTransform, {kDecrypt, 5, true, false, "x", "-"}},
        {{"encrypt", "--outp", "--he"}, kTransform, {kEncrypt, {}, false, true, "--he", "-"}},
        {{"encrypt", "--co=7", "--", "--he"}, kTransform, {kEncrypt, 7, false, true, "-", "--he"}},
        {{"encrypt", "--he"}, kHelp, {}},
        {{"--h", "encrypt"}, kHelp, {}},
        {{"--vers"}, kVersion, {}},
        {{"encrypt", "--o", "--v"}, kTransform, {kEncrypt, {}, false, true, "--v", "-"}},
    };
    ExpectActions(cases);
    // A shortened form must be a true beginning of the name: "--utf8x" runs past it and matches
    // nothing. "--=x" has an empty name, which begins every option, and must be reported as
    // unknown. An unknown word is repeated as typed, while a known one is named in full, so
    // "--u=1" complains about "--utf8".
    const struct {
        Args args;
        // Built with QuotedWord, so one text serves every system. This table therefore checks the
        // wording and the name, not the quoting itself.
        std::string message;
    } refused[] = {
        {{"encrypt", "--utf8x"}, "unknown option " + QuotedWord("--utf8x")},
        {{"encrypt", "--u=1"}, "option " + QuotedWord("--utf8") + " takes no value"},
        {{"encrypt", "--u", "--utf8"}, "option " + QuotedWord("--utf8") + " given twice"},
        {{"encrypt", "--=x"}, "unknown option " + QuotedWord("--=x")},
        {{"encrypt", "--out"}, "option " + QuotedWord("--output") + " needs a value"},
    };
    for (const auto& c : refused) {
        try {
            Parse(c.args);
            // Reached only when Parse returns. Without it, a row that is wrongly accepted would
            // pass unnoticed.
            ADD_FAILURE() << testing::PrintToString(c.args) << " was taken";
        } catch (const UsageError& error) {
            EXPECT_EQ(std::string(error.what()), c.message) << testing::PrintToString(c.args);
        }
    }
}

// Windows' "/?" is --help where an option may stand, and a name as a value
// or after "--"; on POSIX it is always a name, of a file in the folder "/".
TEST(CommandLineTest, TheSystemsHelpSwitchIsHelpOnlyWhereAnOptionMayStand) {
    const struct {
        // Given explicitly, so that both behaviours are tested on whichever system the tests run.
        // The empty string stands for a system without such a switch. Only the whole word counts:
        // "/?x" stays a file name even where "/?" is help.
        std::string_view helpSwitch;
        Args args;
        CommandLine::Action action;
        TransformOptions expected;  // for kTransform
    } cases[] = {
        {"/?", {"/?"}, kHelp, {}},
        {"/?", {"encrypt", "-n", "5", "/?"}, kHelp, {}},
        {"/?", {"encrypt", "-o", "/?"}, kTransform, {kEncrypt, {}, false, true, "/?", "-"}},
        {"/?", {"decrypt", "--", "/?"}, kTransform, {kDecrypt, {}, false, true, "-", "/?"}},
        {"/?", {"encrypt", "/?x"}, kTransform, {kEncrypt, {}, false, true, "-", "/?x"}},
        {"", {"encrypt", "/?"}, kTransform, {kEncrypt, {}, false, true, "-", "/?"}},
    };
    for (const auto& c : cases) {
        // ExpectActions cannot be used here, since it goes through Parse and has no way to hand
        // over a switch.
        const CommandLine line = ParseCommandLine(c.args, c.helpSwitch);
        EXPECT_EQ(line.action, c.action) << c.helpSwitch << " " << testing::PrintToString(c.args);
        if (c.action == kTransform) {
            EXPECT_EQ(line.options, c.expected) << c.helpSwitch << " " << testing::PrintToString(c.args);
        }
    }
    // The program's own: Windows has the switch, POSIX none.
    EXPECT_EQ(Parse({"encrypt", "/?"}).action, SystemHelpSwitch().empty() ? kTransform : kHelp);
}

// The words a user typed come quoted as the system's shell needs them.
TEST(CommandLineTest, RejectsWhatMakesNoSenseWithAMessageThatSaysWhy) {
    // Short and long forms count as one option, so "-n 1 --count 2" is a repeat, and the message
    // names the form that came second. Giving the same value again is no excuse, as "--output a -o
    // a" shows. "--utf-8" is unknown because it parts from "--utf8" after "--utf", so it is no
    // shortened form.
    const struct {
        // 18446744073709551616 is one more than 64 bits can hold. It must get its own message and
        // not wrap round to 0, which would be reported as not being a whole number from 1 up.
        Args args;
        // Both spellings are written out by hand, so this table tests the quoting too. A run
        // checks only one of them: after a change of wording, update both, since a slip in the
        // other shows up only on the other kind of system.
        const char* posix;
        const char* windows;
    } cases[] = {
        {{}, "missing command: encrypt or decrypt", "missing command: encrypt or decrypt"},
        {{"-n", "3"}, "missing command: encrypt or decrypt", "missing command: encrypt or decrypt"},
        {{"scramble"},
         "unknown command 'scramble': use encrypt or decrypt",
         "unknown command \"scramble\": use encrypt or decrypt"},
        {{"Encrypt"},
         "unknown command 'Encrypt': use encrypt or decrypt",
         "unknown command \"Encrypt\": use encrypt or decrypt"},
        {{"encrypt", "a", "b"},
         "one input file at most, but 'b' follows 'a'",
         "one input file at most, but \"b\" follows \"a\""},
        {{"encrypt", "--utf-8"}, "unknown option '--utf-8'", "unknown option \"--utf-8\""},
        {{"encrypt", "-x"}, "unknown option '-x'", "unknown option \"-x\""},
        {{"encrypt", "--utf8=yes"}, "option '--utf8' takes no value", "option \"--utf8\" takes no value"},
        {{"encrypt", "-n"}, "option '-n' needs a value", "option \"-n\" needs a value"},
        {{"encrypt", "--output"}, "option '--output' needs a value", "option \"--output\" needs a value"},
        {{"encrypt", "-n", "1", "--count", "2"}, "option '--count' given twice", "option \"--count\" given twice"},
        {{"encrypt", "--utf8", "--utf8"}, "option '--utf8' given twice", "option \"--utf8\" given twice"},
        {{"encrypt", "-o", "a", "-o", "b"}, "option '-o' given twice", "option \"-o\" given twice"},
        {{"encrypt", "-oa", "--output=b"}, "option '--output' given twice", "option \"--output\" given twice"},
        {{"encrypt", "--output", "a", "-o", "a"}, "option '-o' given twice", "option \"-o\" given twice"},
        {{"encrypt", "--no-sync", "--no-sync"}, "option '--no-sync' given twice", "option \"--no-sync\" given twice"},
        // A word the user typed is quoted as the shell would need it, so
        // that no control character reaches the terminal.
        {{"encrypt", "a", "it's"},
         "one input file at most, but \"it's\" follows 'a'",
         "one input file at most, but \"it's\" follows \"a\""},
        {{"encrypt", "a", "b\ntarvilon-cli: fake"},
         "one input file at most, but 'b'$'\\n''tarvilon-cli: fake' follows 'a'",
         "one input file at most, but \"b<U+000A>tarvilon-cli: fake\" follows \"a\""},
        {{"\x1b]0;x\a"},
         "unknown command ''$'\\033'']0;x'$'\\a': use encrypt or decrypt",
         "unknown command \"<U+001B>]0;x<U+0007>\": use encrypt or decrypt"},
        {{"encrypt", "--\x1b[2J"}, "unknown option '--'$'\\033''[2J'", "unknown option \"--<U+001B>[2J\""},
        {{"encrypt", "-n", "1\r"},
         "count '1'$'\\r' is not a whole number from 1 up",
         "count \"1<U+000D>\" is not a whole number from 1 up"},
        {{"encrypt", "--no-sync=1"}, "option '--no-sync' takes no value", "option \"--no-sync\" takes no value"},
        {{"encrypt", "-n", "0"},
         "count '0' is not a whole number from 1 up",
         "count \"0\" is not a whole number from 1 up"},
        // An option's value is never --help or --version, however it reads.
        {{"encrypt", "-n", "--version"},
         "count '--version' is not a whole number from 1 up",
         "count \"--version\" is not a whole number from 1 up"},
        {{"encrypt", "--count", "-h", "in"},
         "count '-h' is not a whole number from 1 up",
         "count \"-h\" is not a whole number from 1 up"},
        {{"encrypt", "-o", "--help", "--bogus"}, "unknown option '--bogus'", "unknown option \"--bogus\""},
        {{"encrypt", "--", "--version", "-h"},
         "one input file at most, but '-h' follows '--version'",
         "one input file at most, but \"-h\" follows \"--version\""},
        {{"encrypt", "-n", "-3"},
         "count '-3' is not a whole number from 1 up",
         "count \"-3\" is not a whole number from 1 up"},
        {{"encrypt", "-n", "+3"},
         "count '+3' is not a whole number from 1 up",
         "count \"+3\" is not a whole number from 1 up"},
        {{"encrypt", "-n", "12abc"},
         "count '12abc' is not a whole number from 1 up",
         "count \"12abc\" is not a whole number from 1 up"},
        {{"encrypt", "--count="},
         "count '' is not a whole number from 1 up",
         "count \"\" is not a whole number from 1 up"},
        {{"encrypt", "-n", "18446744073709551616"},
         "count '18446744073709551616' is too large: at most 18446744073709551615",
         "count \"18446744073709551616\" is too large: at most 18446744073709551615"},
    };
    for (const auto& c : cases) {
        try {
            Parse(c.args);
            ADD_FAILURE() << testing::PrintToString(c.args) << " was accepted";
        } catch (const UsageError& error) {
            // Both sides are C strings, so the texts have to be compared with EXPECT_STREQ;
            // EXPECT_EQ would compare the pointers. The shell's quote marks choose the column, not
            // the platform the test was built for.
            EXPECT_STREQ(error.what(), SystemShell().marks == TQuoteMarks::kApostrophes ? c.posix : c.windows)
                << testing::PrintToString(c.args);
        }
    }
}

}  // namespace
}  // namespace tarvilon::cli
