// The safe replacement of an output, which the window's text stream and the
// command line's -o share: what each kind of name leads to, what is refused
// before anything is written, and that nothing of an uncommitted replacement
// remains.

#include "runtime/replacing_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "runtime/exceptions.h"
#include "runtime/text_file.h"
#include "tests/support/fault_injecting_os_calls.h"
#include "tests/support/temp_dir.h"

namespace tarvilon {
namespace {

using test::Bytes;
using test::FolderEntries;
using test::ReadBytes;
using test::ToBytes;
using test::WriteBytes;
using Names = std::vector<std::string>;

const Bytes kNew = ToBytes("new bytes");
const Bytes kOld = ToBytes("old bytes, longer than the new");

void Replace(OsCalls& os, const std::string& name) {
    ReplacingFile file(os, name);
    ASSERT_EQ(write(file.Descriptor(), kNew.data(), kNew.size()), static_cast<ssize_t>(kNew.size()));
    file.Commit();
}

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

bool IsLink(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

TEST(ReplacingFileTest, EachKindOfNameLeadsToTheFileReplacedInItsOwnFolder) {
    const mode_t umaskBefore = umask(027);
    const struct {
        const char* what;
        std::function<void(const test::TempDir&)> setUp;
        const char* name;     // given to the replacement
        const char* written;  // where the new bytes end up
        mode_t mode;
        Names top, sub;  // what the folder and its subfolder "sub" hold afterwards
    } cases[] = {
        {"a new file", [](auto&) {}, "out", "out", 0640, {"out", "sub"}, {}},
        {"an existing file keeps its permissions",
         [](auto& d) {
             WriteBytes(d.File("out"), kOld);
             chmod(d.File("out").c_str(), 0604);
         },
         "out", "out", 0604, {"out", "sub"}, {}},
        {"a link to a file in another folder",
         [](auto& d) {
             WriteBytes(d.File("sub/target"), kOld);
             chmod(d.File("sub/target").c_str(), 0600);
             symlink("sub/target", d.File("link").c_str());
         },
         "link", "sub/target", 0600, {"link", "sub"}, {"target"}},
        {"a link to a link",
         [](auto& d) {
             WriteBytes(d.File("sub/target"), kOld);
             symlink("target", d.File("sub/inner").c_str());
             symlink("sub/inner", d.File("link").c_str());
         },
         "link", "sub/target", 0640, {"link", "sub"}, {"inner", "target"}},
        {"a link that leads nowhere: the file it names is made",
         [](auto& d) { symlink("sub/made", d.File("link").c_str()); }, "link", "sub/made", 0640, {"link", "sub"},
         {"made"}},
        {"an absolute link that leads nowhere",
         [](auto& d) { symlink(d.File("sub/made").c_str(), d.File("link").c_str()); }, "link", "sub/made", 0640,
         {"link", "sub"}, {"made"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        ASSERT_EQ(mkdir(dir.File("sub").c_str(), 0700), 0);
        c.setUp(dir);
        test::FaultInjectingOsCalls os;
        Replace(os, dir.File(c.name));
        EXPECT_EQ(ReadBytes(dir.File(c.written)), kNew);
        EXPECT_EQ(ModeOf(dir.File(c.written)), c.mode);
        if (std::string(c.name) != c.written) {
            EXPECT_TRUE(IsLink(dir.File(c.name))) << "the link stays a link";
        }
        EXPECT_EQ(FolderEntries(dir.path()), c.top);
        EXPECT_EQ(FolderEntries(dir.File("sub")), c.sub);
        EXPECT_TRUE(os.OpenDescriptors().empty());
    }
    umask(umaskBefore);
}

TEST(ReplacingFileTest, ADeviceIsWrittenDirectlyAndItsFailureReported) {
    {
        ReplacingFile null(SystemOsCalls(), "/dev/null");
        EXPECT_TRUE(null.WritesDirectly());
        null.Commit();
    }
    test::TempDir dir;
    ASSERT_EQ(symlink("/dev/full", dir.File("full").c_str()), 0);
    ReplacingFile full(SystemOsCalls(), dir.File("full"));
    EXPECT_TRUE(full.WritesDirectly());
    EXPECT_EQ(write(full.Descriptor(), "x", 1), -1);
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_TRUE(IsLink(dir.File("full")));
}

TEST(ReplacingFileTest, WhatCannotBeReplacedIsRefusedBeforeAnythingIsWritten) {
    const struct {
        const char* what;
        std::function<void(const test::TempDir&)> setUp;
        const char* name;
        int errorCode;
        const char* text;
    } cases[] = {
        {"a folder", [](auto& d) { mkdir(d.File("folder").c_str(), 0700); }, "folder", EISDIR, "File access denied"},
        {"a missing folder", [](auto&) {}, "missing/out", ENOENT, "Invalid filename"},
        {"a link into a missing folder", [](auto& d) { symlink("missing/out", d.File("link").c_str()); }, "link",
         ENOENT, "Invalid filename"},
        {"a file where a folder should be", [](auto& d) { WriteBytes(d.File("plain"), kOld); }, "plain/out",
         ENOTDIR, "Invalid filename"},
        {"a loop of links",
         [](auto& d) {
             symlink("b", d.File("a").c_str());
             symlink("a", d.File("b").c_str());
         },
         "a", ELOOP, "I/O error 40"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        c.setUp(dir);
        const Names before = FolderEntries(dir.path());
        try {
            ReplacingFile file(SystemOsCalls(), dir.File(c.name));
            ADD_FAILURE() << "accepted";
        } catch (const EInOutError& error) {
            EXPECT_EQ(error.ErrorCode(), c.errorCode);
            EXPECT_EQ(error.Message(), c.text);
        }
        EXPECT_EQ(FolderEntries(dir.path()), before);
    }
}

TEST(ReplacingFileTest, AFileOpenAsAnInputIsNotReplacedAndAPendingOneIsNobodysInput) {
    test::TempDir dir;
    const std::string name = dir.File("out");
    WriteBytes(name, kOld);
    {
        TextFile input;
        input.Reset(name);
        try {
            ReplacingFile file(SystemOsCalls(), name);
            ADD_FAILURE() << "replaced a file open as an input";
        } catch (const EInOutError& error) {
            EXPECT_EQ(error.ErrorCode(), EAGAIN);
        }
        input.Close();
    }
    ReplacingFile file(SystemOsCalls(), name);
    TextFile input;
    try {
        input.Reset(name);
        ADD_FAILURE() << "read a file while it is replaced";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.ErrorCode(), EAGAIN);
    }
    file.Commit();
    EXPECT_NO_THROW(input.Reset(name));
}

// Where the file system keeps unnamed files and where it does not (the double
// refuses O_TMPFILE as such a file system does), a replacement that is never
// committed leaves the old file and nothing else; a committed one leaves the
// new file and nothing else.
TEST(ReplacingFileTest, NothingOfAReplacementRemainsButTheResult) {
    for (const bool unnamed : {true, false}) {
        for (const bool commit : {true, false}) {
            SCOPED_TRACE(std::string(unnamed ? "unnamed" : "named") + (commit ? ", committed" : ", dropped"));
            test::TempDir dir;
            WriteBytes(dir.File("out"), kOld);
            test::FaultInjectingOsCalls os;
            if (!unnamed) os.RefuseUnnamedFiles(1);
            {
                ReplacingFile file(os, dir.File("out"));
                ASSERT_EQ(write(file.Descriptor(), kNew.data(), kNew.size()), static_cast<ssize_t>(kNew.size()));
                EXPECT_EQ(FolderEntries(dir.path()).size(), unnamed ? 1u : 2u);
                if (commit) file.Commit();
            }
            EXPECT_EQ(ReadBytes(dir.File("out")), commit ? kNew : kOld);
            EXPECT_EQ(FolderEntries(dir.path()), Names{"out"});
            EXPECT_TRUE(os.OpenDescriptors().empty());
        }
    }
}

}  // namespace
}  // namespace tarvilon
