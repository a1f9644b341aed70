// The safe replacement of an output on POSIX, beside what every system does
// (tests/runtime/replacing_file_test.cpp): what each kind of name leads to,
// links and the permissions `>` gives among them, what is refused, the
// owner, the extended attributes and the ACL kept.

#include "runtime/replacing_file.h"

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fault_injecting_os_calls.h"
#include "runtime/system/exceptions.h"
#include "tests/support/posix/acl.h"
#include "tests/support/refused_replacements.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::test {
namespace {

const Bytes kNew = ToBytes("new bytes");
const Bytes kOld = ToBytes("old bytes, longer than the new");

// A symbolic link the case's set-up needs; a set-up that fails fails the case.
void Link(const std::string& target, const std::string& path) {
    ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0) << path;
}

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
        std::function<void(const TempDir&)> setUp;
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
         "out",
         "out",
         0604,
         {"out", "sub"},
         {}},
        {"a link to a file in another folder",
         [](auto& d) {
             WriteBytes(d.File("sub/target"), kOld);
             chmod(d.File("sub/target").c_str(), 0600);
             Link("sub/target", d.File("link"));
         },
         "link",
         "sub/target",
         0600,
         {"link", "sub"},
         {"target"}},
        {"a link to a link",
         [](auto& d) {
             WriteBytes(d.File("sub/target"), kOld);
             Link("target", d.File("sub/inner"));
             Link("sub/inner", d.File("link"));
         },
         "link",
         "sub/target",
         0640,
         {"link", "sub"},
         {"inner", "target"}},
        {"a link that leads nowhere: the file it names is made",
         [](auto& d) { Link("sub/made", d.File("link")); },
         "link",
         "sub/made",
         0640,
         {"link", "sub"},
         {"made"}},
        {"an absolute link that leads nowhere",
         [](auto& d) { Link(d.File("sub/made"), d.File("link")); },
         "link",
         "sub/made",
         0640,
         {"link", "sub"},
         {"made"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        ASSERT_EQ(mkdir(dir.File("sub").c_str(), 0700), 0);
        c.setUp(dir);
        FaultInjectingOsCalls os;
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

TEST(ReplacingFileTest, ADeviceBehindALinkIsWrittenDirectlyAndItsFailureReported) {
    TempDir dir;
    ASSERT_EQ(symlink("/dev/full", dir.File("full").c_str()), 0);
    ReplacingFile full(SystemOsCalls(), dir.File("full"));
    EXPECT_TRUE(full.WritesDirectly());
    EXPECT_EQ(write(full.Descriptor(), "x", 1), -1);
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_TRUE(IsLink(dir.File("full")));
}

TEST(ReplacingFileTest, WhatALinkOrAFileOnTheWayLeadsToIsRefusedBeforeAnythingIsWritten) {
    ExpectEachRefusedBeforeAnythingIsWritten({
        {"a link into a missing folder", [](auto& d) { Link("missing/out", d.File("link")); }, "link",
         SystemCode{ENOENT}, "Invalid filename"},
        {"a file where a folder should be", [](auto& d) { WriteBytes(d.File("plain"), kOld); }, "plain/out",
         SystemCode{ENOTDIR}, "Invalid filename"},
        {"a loop of links",
         [](auto& d) {
             Link("b", d.File("a"));
             Link("a", d.File("b"));
         },
         "a", SystemCode{ELOOP}, "I/O error 40"},
    });
}

// An ACL as the kernel stores it in system.posix_acl_access: version 2, then
// (tag, permissions, id) entries. This one gives user 65534 read and write.
Bytes AclGivingNobodyReadWrite() {
    return AclBytes({{kAclUserObj, 6}, {kAclUser, 6, 65534}, {kAclGroupObj, 4}, {kAclMask, 6}, {kAclOther, 4}});
}

// An owner the user cannot give a new file would change hands by a rename:
// the result is copied into the file instead, which keeps its inode, its
// links, its owner and its permissions. Giving the file another owner takes
// root; the failing fchown then stands for a user who cannot give it back.
TEST(ReplacingFileTest, AnotherUsersFileIsCopiedIntoAndKeepsItsOwner) {
    if (geteuid() != 0) GTEST_SKIP() << "giving the file another user takes root";
    TempDir dir, aside;
    WriteBytes(dir.File("out"), kOld);
    chmod(dir.File("out").c_str(), 0640);
    ASSERT_EQ(chown(dir.File("out").c_str(), 65534, 65534), 0);
    struct stat before {};
    ASSERT_EQ(stat(dir.File("out").c_str(), &before), 0);
    FaultInjectingOsCalls os;
    os.FailCall("fchown", EPERM);
    {
        ReplaceOptions options;
        options.asideFolder = aside.path();
        ReplacingFile file(os, dir.File("out"), options);
        EXPECT_TRUE(file.CopiesIntoTheFile());
        ASSERT_EQ(write(file.Descriptor(), kNew.data(), kNew.size()), static_cast<ssize_t>(kNew.size()));
        EXPECT_EQ(ReadBytes(dir.File("out")), kOld) << "untouched until Commit";
        file.Commit();
    }
    struct stat after {};
    ASSERT_EQ(stat(dir.File("out").c_str(), &after), 0);
    EXPECT_EQ(ReadBytes(dir.File("out")), kNew);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, before.st_nlink);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(FolderEntries(aside.path()), Names{});
    EXPECT_TRUE(os.OpenDescriptors().empty());
}

// Extended attributes and an ACL are kept, also where an attribute, or the
// list of their names, grows between the call that tells its size and the
// one that reads it (ERANGE): it is asked for again.
TEST(ReplacingFileTest, ExtendedAttributesAndAnAclAreKept) {
    const struct {
        const char* what;
        const char* grows;  // the call that finds it larger than it was told, or ""
        int occurrence;
    } cases[] = {
        {"as they are", "", 0},
        {"the list of names grows", "listxattr", 2},
        {"the first value grows", "getxattr", 2},
        {"the second value grows", "getxattr", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string out = dir.File("out");
        WriteBytes(out, kOld);
        const Bytes acl = AclGivingNobodyReadWrite();
        if (setxattr(out.c_str(), "user.note", "kept", 4, 0) != 0 ||
            setxattr(out.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
            GTEST_SKIP() << "this file system holds no extended attributes or ACLs";
        const Bytes aclStored = AttributeOf(out, "system.posix_acl_access");
        FaultInjectingOsCalls os;
        if (*c.grows) os.FailCall(c.grows, ERANGE, c.occurrence, out);
        Replace(os, out);
        EXPECT_EQ(os.Fired(), *c.grows != 0);
        EXPECT_EQ(ReadBytes(out), kNew);
        EXPECT_EQ(AttributeOf(out, "user.note"), ToBytes("kept"));
        EXPECT_EQ(AttributeOf(out, "system.posix_acl_access"), aclStored);
    }
}

}  // namespace
}  // namespace tarvilon::test
