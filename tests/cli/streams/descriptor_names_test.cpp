// A name of the program's own descriptor, however it reaches the folder of
// descriptors (relative, up a chain of "..", through a relative link, in a
// second /proc), is that descriptor, as the shell's own redirections take
// it: as the output, what the shell wrote before and after the run stays in
// the file behind it, which is not replaced; as the input, it is read from
// where the shell left it, not opened anew from its start.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/cli/support/run_program.h"
#include "tests/cli/support/small_texts.h"
#include "tests/support/posix/descriptor_folders.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::test {
namespace {

struct Spelling {
    const char* what;
    // The folder the program runs in: "DIR" is the test's, "" the suite's.
    const char* runsIn;
    // The name of descriptor `fd` as the program is given it, DIR the test's
    // folder; links it needs are made there, each named in `made`.
    std::string (*name)(const std::string& dir, int fd, Names& made);
    bool secondProc = false;  // /proc mounted again as DIR/proc
};

std::string Fd(int fd) { return std::to_string(fd); }

std::string Linked(const std::string& dir, const std::string& link, const std::string& target, Names& made) {
    if (symlink(target.c_str(), (dir + "/" + link).c_str()) != 0) ADD_FAILURE() << "symlink " << link;
    made.push_back(link);
    return link;
}

const Spelling kSpellings[] = {
    {"Absolute", "", [](const std::string&, int fd, Names&) { return "/proc/self/fd/" + Fd(fd); }},
    {"FromTheRoot", "/", [](const std::string&, int fd, Names&) { return "proc/self/fd/" + Fd(fd); }},
    {"FromProc", "/proc", [](const std::string&, int fd, Names&) { return "self/fd/" + Fd(fd); }},
    {"ThreadFromProc", "/proc", [](const std::string&, int fd, Names&) { return "thread-self/fd/" + Fd(fd); }},
    {"DevFromTheRoot", "/", [](const std::string&, int fd, Names&) { return "dev/fd/" + Fd(fd); }},
    {"UpToTheRoot", "DIR",
     [](const std::string& dir, int fd, Names&) { return UpToTheRoot(dir) + "proc/self/fd/" + Fd(fd); }},
    {"RelativeLink", "DIR",
     [](const std::string& dir, int fd, Names& made) {
         return Linked(dir, "entry", UpToTheRoot(dir) + "proc/self/fd/" + Fd(fd), made);
     }},
    {"LinkToTheFolder", "DIR",
     [](const std::string& dir, int fd, Names& made) {
         return Linked(dir, "folder", UpToTheRoot(dir) + "proc/self/fd", made) + "/" + Fd(fd);
     }},
    {"SecondProc", "", [](const std::string& dir, int fd, Names&) { return dir + "/proc/self/fd/" + Fd(fd); }, true},
    {"SecondProcFromItsFolder", "DIR",
     [](const std::string&, int fd, Names&) { return "proc/thread-self/fd/" + Fd(fd); }, true},
};

enum class Direction { kInput, kOutput };

void PrintTo(const Spelling& spelling, std::ostream* out) { *out << spelling.what; }
void PrintTo(Direction direction, std::ostream* out) { *out << (direction == Direction::kInput ? "input" : "output"); }

class DescriptorNamesTest : public testing::TestWithParam<std::tuple<Spelling, Direction>> {
protected:
    void SetUp() override {
        if (std::get<0>(GetParam()).secondProc) {
            ASSERT_EQ(mkdir(dir_.File("proc").c_str(), 0755), 0);
            proc_ = std::make_unique<SecondProcMount>(dir_.File("proc"));
            if (!proc_->mounted()) GTEST_SKIP() << proc_->Why();
            made_.push_back("proc");
        }
    }
    void TearDown() override {
        if (folder_ >= 0) close(folder_);
    }

    // The run through `sh -c script`, "$0" "$@" in it the program, with the
    // spelling of descriptor `fd` in place of the argument "NAME".
    ProgramResult Run(std::vector<std::string> args, int fd, const std::string& script, const std::string& input) {
        const Spelling& spelling = std::get<0>(GetParam());
        const std::string runsIn = spelling.runsIn == std::string("DIR") ? dir_.path() : spelling.runsIn;
        ProgramIo io = InputFrom(input);
        if (!runsIn.empty()) {
            folder_ = open(runsIn.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            EXPECT_GE(folder_, 0) << runsIn;
            io.workingFolder = folder_;
        }
        io.launcher = {"sh", "-c", script};
        std::replace(args.begin(), args.end(), std::string("NAME"), spelling.name(dir_.path(), fd, made_));
        return RunCliProgram(args, io);
    }

    TempDir dir_;
    std::unique_ptr<SecondProcMount> proc_;  // gone before the folder
    Names made_;
    int folder_ = -1;
};

TEST_P(DescriptorNamesTest, IsTheDescriptorItself) {
    const Direction direction = std::get<1>(GetParam());
    WriteBytes(dir_.File("in"), kPlain);
    Names expectedEntries = {"in"};
    if (direction == Direction::kOutput) {
        // The shell writes around the run into the file the run writes to.
        WriteBytes(dir_.File("log"), ToBytes("old\n"));
        const std::string log = "'" + dir_.File("log") + "'";
        const ProgramResult run = Run({"encrypt", "-o", "NAME", dir_.File("in")}, 1,
                                      "{ echo before; \"$0\" \"$@\"; echo after; } >> " + log, "/dev/null");
        EXPECT_EQ(run.exitCode, 0) << run.standardError;
        Bytes expected = ToBytes("old\nbefore\n");
        expected.insert(expected.end(), kCipher.begin(), kCipher.end());
        const Bytes after = ToBytes("after\n");
        expected.insert(expected.end(), after.begin(), after.end());
        EXPECT_EQ(ReadBytes(dir_.File("log")), expected) << "before, the result, after";
        expectedEntries.push_back("log");
    } else {
        // The shell takes three bytes, the run five, `cat` the rest.
        const ProgramResult run =
            Run({"encrypt", "-n", "5", "NAME"}, 0, "head -c 3 && \"$0\" \"$@\" && exec cat", dir_.File("in"));
        EXPECT_EQ(run.exitCode, 0) << run.standardError;
        const Bytes kept(kPlain.begin(), kPlain.begin() + 3), rest(kPlain.begin() + 8, kPlain.end());
        Bytes expected = kept;
        expected.insert(expected.end(), kCipher.begin() + 3, kCipher.begin() + 8);
        expected.insert(expected.end(), rest.begin(), rest.end());
        EXPECT_EQ(run.standardOutput, expected) << "three taken, five enciphered from there, the rest";
    }
    expectedEntries.insert(expectedEntries.end(), made_.begin(), made_.end());
    std::sort(expectedEntries.begin(), expectedEntries.end());
    EXPECT_EQ(FolderEntries(dir_.path()), expectedEntries) << "nothing made, nothing replaced";
}

INSTANTIATE_TEST_SUITE_P(Spellings, DescriptorNamesTest,
                         testing::Combine(testing::ValuesIn(kSpellings),
                                          testing::Values(Direction::kInput, Direction::kOutput)),
                         [](const testing::TestParamInfo<DescriptorNamesTest::ParamType>& info) {
                             return std::string(std::get<0>(info.param).what) +
                                    (std::get<1>(info.param) == Direction::kInput ? "AsTheInput" : "AsTheOutput");
                         });

}  // namespace
}  // namespace tarvilon::test
