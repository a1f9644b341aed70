// A count reading a terminal, which cannot be looked into nor set back: the
// program reads it a byte at a time, so that it takes every character it
// uses, the last one too, and leaves the line's rest for whoever reads the
// terminal next. The typing is all done before the run starts (a terminal
// in canonical mode holds it, line by line), so the run never waits for it.

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::test {
namespace {

constexpr char kEndOfFile = '\x04';  // Ctrl+D at the start of a line

// A pseudo-terminal in canonical mode without signals or echo: Ctrl+Z (26)
// is a character like any other, and the typing is not written back.
class Terminal {
public:
    Terminal() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_GE(master_, 0);
        EXPECT_EQ(grantpt(master_), 0);
        EXPECT_EQ(unlockpt(master_), 0);
        name_ = ptsname(master_);
        // Held open by the test, so that what the run leaves stays queued.
        slave_ = open(name_.c_str(), O_RDWR | O_NOCTTY);
        EXPECT_GE(slave_, 0);
        termios modes{};
        EXPECT_EQ(tcgetattr(slave_, &modes), 0);
        modes.c_lflag |= ICANON;
        modes.c_lflag &= ~static_cast<tcflag_t>(ISIG | IEXTEN | ECHO | ECHONL);
        modes.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
        EXPECT_EQ(tcsetattr(slave_, TCSANOW, &modes), 0);
    }
    ~Terminal() {
        close(slave_);
        close(master_);
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    const std::string& Name() const { return name_; }
    void Type(const std::string& keys) const {
        EXPECT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }
    // What is left to read of the typing, ended by a line of its own
    // typed now: every byte up to it.
    std::string Rest() const {
        Type("#end\n");
        std::string rest;
        char line[4096];
        while (rest.find("#end\n") == std::string::npos) {
            const ssize_t got = read(slave_, line, sizeof line);
            if (got <= 0) break;
            rest.append(line, static_cast<std::size_t>(got));
        }
        return rest.substr(0, rest.find("#end\n"));
    }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string name_;
};

TEST(TerminalCountTest, ACountTakesEveryCharacterItUsesAndLeavesTheRestOnTheTerminal) {
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::string typed;
        std::string output;
        std::string rest;  // still to be read from the terminal
    } cases[] = {
        {"the count ends inside a line",
         {"encrypt", "-n", "5"},
         "\xE0\xE1\xE2\xE3\xE4\xE5\xE6\n",
         "ABCDE",
         "\xE5\xE6\n"},
        {"the count ends at the line's end", {"encrypt", "-n", "3"}, "\xE0\xE1\n\xE2\n", "AB\n", "\xE2\n"},
        {"the count goes on past a line", {"encrypt", "-n", "5"}, "\xE0\xE1\n\xE2\xE3\n", "AB\nCD", "\n"},
        {"a count of one", {"encrypt", "-n", "1"}, "\xE0\n", "A", "\n"},
        {"a 26 ends the data", {"encrypt", "-n", "5"}, "\xE0\xE1\x1A\xE2\n", "AB\x1A\x1A\x1A", "\xE2\n"},
        {"a 26 as the last character", {"encrypt", "-n", "3"}, "\xE0\xE1\x1A\xE2\n", "AB\x1A", "\xE2\n"},
        // Ctrl+D twice after a part of a line, as `cat` takes it: the first
        // hands over the part, the second ends the typing (once: a read
        // after it waits for more).
        {"the end of the typing inside a line",
         {"encrypt", "-n", "4"},
         std::string("\xE0\xE1") + kEndOfFile + kEndOfFile,
         "AB\x1A\x1A",
         ""},
        {"the end of the typing after a line",
         {"encrypt", "-n", "4"},
         std::string("\xE0\n") + kEndOfFile,
         "A\n\x1A\x1A",
         ""},
        {"deciphering", {"decrypt", "-n", "3"}, "ABCD\n", "\xE0\xE1\xE2", "D\n"},
        {"deciphering to UTF-8", {"decrypt", "--utf8", "-n", "3"}, "ABCD\n", "\xD0\xB0\xD0\xB1\xD0\xB2", "D\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Terminal terminal;
        terminal.Type(c.typed);
        ProgramResult run;
        try {
            run = RunCliProgram(c.args, InputFrom(terminal.Name()));
        } catch (const ProgramTimeout& timeout) {
            ADD_FAILURE() << timeout.what() << ": it waits for more typing";
            continue;
        }
        EXPECT_EQ(run.exitCode, 0) << run.standardError;
        EXPECT_EQ(run.standardOutput, ToBytes(c.output));
        EXPECT_EQ(terminal.Rest(), c.rest);
    }
}

}  // namespace
}  // namespace tarvilon::test
