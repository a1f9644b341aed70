// The window's commands where only POSIX has what a case needs: a device
// that is always full, names for the process's own descriptors, and an
// unnamed new file that the save names. Each case is listed, with why
// Windows has none, in kCasesOfOneSystem (../commands_test.cpp), which shows
// it as skipped there.

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>

#include "fault_injecting_os_calls.h"
#include "runtime/system/os_calls.h"
#include "tests/app/commands_fixture.h"
#include "tests/support/posix/descriptor_folders.h"

namespace tarvilon::test {
namespace {

using user::Choose;
using user::ClickOk;
using user::PressEnter;

class PosixCommandsTest : public CommandsTest {};

TEST_F(PosixCommandsTest, AFullDeviceAsTheOutputShowsOnlyTheErrorBox) {
    const std::string plain = Path("a/plain.txt");
    Write(plain, "\xE0");
    // The output name leads to a device that is always full.
    ASSERT_EQ(::symlink("/dev/full", Path("a/" + kEncrypted).c_str()), 0);
    form_->Edit1->SetText("1");
    EXPECT_EQ(Encrypt({Choose(plain), ClickOk()}), (Transcript{"file dialog", "error tarvilon: I/O error 28."}));
    EXPECT_EQ(std::filesystem::read_symlink(Path("a/" + kEncrypted)), "/dev/full");
}

// Started as `tarvilon >> applog.txt`, with the output's name a link to
// /dev/stdout: the log gets the result after what it held, and is not
// replaced (which would lose what was appended before and after). So also
// where the link is relative, up to the root and down into /proc, or leads
// to a relative link to the folder of descriptors.
struct StandardOutputLink {
    const char* name;
    const char* target;      // UP/: "../" from the output's folder up to the root
    const char* folderLink;  // a/fds leads there, if not null
};

void PrintTo(const StandardOutputLink& link, std::ostream* out) { *out << link.target; }

class OutputNamedAsStandardOutputTest : public CommandsTest, public testing::WithParamInterface<StandardOutputLink> {
protected:
    std::string Resolved(std::string name) const {
        const std::string up = UpToTheRoot(Path("a"));
        if (name.starts_with("UP/")) name.replace(0, 3, up);
        return name;
    }
};

TEST_P(OutputNamedAsStandardOutputTest, GoesThroughIt) {
    const StandardOutputLink& link = GetParam();
    const std::string plain = Path("a/plain.txt");
    Write(plain, "\xE0\xE1\xE2");
    const std::string log = Path("b/applog.txt");
    Write(log, "old\n");
    if (link.folderLink) {
        ASSERT_EQ(::symlink(Resolved(link.folderLink).c_str(), Path("a/fds").c_str()), 0);
    }
    ASSERT_EQ(::symlink(Resolved(link.target).c_str(), Path("a/" + kEncrypted).c_str()), 0);
    const int logFd = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(logFd, 0);
    std::fflush(stdout);
    const int savedStdout = ::dup(1);
    ASSERT_GE(savedStdout, 0);
    ASSERT_EQ(::dup2(logFd, 1), 1);
    form_->Edit1->SetText("3");
    const Transcript seen = Encrypt({Choose(plain), PressEnter()});
    std::fflush(stdout);
    ::dup2(savedStdout, 1);
    ::close(savedStdout);
    ::close(logFd);
    EXPECT_EQ(seen, (Transcript{"file dialog", "beep", kEncryptedOk}));
    // The test's own warnings go to standard output too, around the result.
    const std::string logged = Contents(log);
    EXPECT_TRUE(logged.starts_with("old\n") && logged.find("ABC") != std::string::npos) << logged;
    EXPECT_EQ(ListingOf(Path("b")), Listing{"applog.txt"});
    EXPECT_TRUE(std::filesystem::is_symlink(Path("a/" + kEncrypted)));
}

INSTANTIATE_TEST_SUITE_P(Links, OutputNamedAsStandardOutputTest,
                         testing::Values(StandardOutputLink{"DevStdout", "/dev/stdout", nullptr},
                                         StandardOutputLink{"Relative", "UP/proc/self/fd/1", nullptr},
                                         StandardOutputLink{"ToALinkToTheFolder", "fds/1", "UP/proc/self/fd"}),
                         [](const testing::TestParamInfo<StandardOutputLink>& info) {
                             return std::string(info.param.name);
                         });

// The new file is made unnamed (O_TMPFILE) and named once it is complete;
// Windows makes it under its temporary name.
INSTANTIATE_TEST_SUITE_P(
    PosixSteps, FailingStepTest,
    testing::Values(FailingStep{"NamingTheNewFile_NoSpace", {"link", 1}, {nullptr, 0}, DiskFull, nullptr}),
    [](const testing::TestParamInfo<FailingStep>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvilon::test
