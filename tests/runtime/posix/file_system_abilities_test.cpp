// A file system may lack what the replacement asks of it: locks (NFS without
// lockd, some FUSE ones), unnamed files (O_TMPFILE), room reserved ahead
// (fallocate), something to sync, extended attributes, or one attribute for
// this user (trusted.*, security.* for an ordinary user, what a security
// module refuses). Each says so by its code, and the save goes on without
// it: the output right, no temporary file left, and of the old file's
// attributes all that the new one may take. Here through the seam, with the
// very code each gives; the same replacement on real file systems of those
// kinds: other_file_systems_test.sh.

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "fault_injecting_os_calls.h"
#include "runtime/system/exceptions.h"
#include "runtime/replacing_file.h"
#include "tests/support/posix/acl.h"
#include "tests/support/posix/ordinary_user.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::test {
namespace {

const Bytes kNew = ToBytes("new bytes");
const Bytes kOld = ToBytes("old bytes, longer than the new");

// The old output, with a note and an ACL where its file system holds them.
struct OldOutputFile {
    explicit OldOutputFile(const TempDir& dir) : path(dir.File("out")) {
        WriteBytes(path, kOld);
        const Bytes acl =
            AclBytes({{kAclUserObj, 6}, {kAclUser, 6, 65534}, {kAclGroupObj, 4}, {kAclMask, 6}, {kAclOther, 4}});
        attributes = setxattr(path.c_str(), "user.note", "kept", 4, 0) == 0 &&
                     setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
        if (attributes) storedAcl = AttributeOf(path, "system.posix_acl_access");
    }
    std::string path;
    bool attributes;
    Bytes storedAcl;
};

// Replaces `name`, the result waiting in `aside` where it is copied in; a
// failure fails the case.
void Replace(OsCalls& os, const std::string& name, const std::string& aside) {
    try {
        ReplaceOptions options;
        options.asideFolder = aside;
        ReplacingFile file(os, name, options);
        ASSERT_EQ(write(file.Descriptor(), kNew.data(), kNew.size()), static_cast<ssize_t>(kNew.size()));
        file.Commit();
    } catch (const EInOutError& error) {
        ADD_FAILURE() << "the save failed: " << error.Message() << " (errno " << error.ErrorCode() << ")";
    }
}

TEST(FileSystemAbilitiesTest, AFileSystemThatLacksAnAbilityLetsTheSaveGoOn) {
    const struct {
        const char* what;
        const char* call;  // the double's kind, failed the first time it is made
        int errorCode;
        bool linked;          // the old file has another hard link: the result is copied into it
        bool attributesKept;  // the new file can have the old one's
    } cases[] = {
        {"no locks: NFS without lockd", "lock", ENOLCK, false, true},
        {"no locks: a file system that takes none", "lock", EOPNOTSUPP, false, true},
        {"no locks of this kind", "lock", EINVAL, false, true},
        {"no unnamed files", "create", EOPNOTSUPP, false, true},
        {"no unnamed files: a kernel that knows no O_TMPFILE", "create", EISDIR, false, true},
        {"no unnamed files: a kernel that takes no such flags", "create", EINVAL, false, true},
        {"no unnamed files, for a result copied in", "create", EOPNOTSUPP, true, true},
        {"no room reserved ahead: the file system cannot", "reserve", EOPNOTSUPP, true, true},
        {"no room reserved ahead: the kernel cannot", "reserve", ENOSYS, true, true},
        {"no room reserved ahead: not for this file", "reserve", EINVAL, true, true},
        {"nothing to sync", "fsync", EINVAL, false, true},
        {"nothing to sync, for a result copied in", "fsync", EINVAL, true, true},
        {"no extended attributes on the old file's file system", "listxattr", ENOTSUP, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir, aside;
        const OldOutputFile old(dir);
        if (c.linked) MakeHardLink(old.path, dir.File("other"));
        FaultInjectingOsCalls os;
        os.FailCall(c.call, c.errorCode);
        ASSERT_NO_FATAL_FAILURE(Replace(os, old.path, aside.path()));
        EXPECT_TRUE(os.Fired()) << "the file system never said it";
        EXPECT_EQ(ReadBytes(old.path), kNew);
        if (c.linked) {
            EXPECT_EQ(ReadBytes(dir.File("other")), kNew);
        }
        if (old.attributes) {
            EXPECT_EQ(AttributeOf(old.path, "user.note"), c.attributesKept ? ToBytes("kept") : Bytes{});
            EXPECT_EQ(AttributeOf(old.path, "system.posix_acl_access"), c.attributesKept ? old.storedAcl : Bytes{});
        }
        EXPECT_EQ(FolderEntries(dir.path()), c.linked ? (Names{"other", "out"}) : Names{"out"});
        EXPECT_EQ(FolderEntries(aside.path()), Names{});
        EXPECT_TRUE(os.OpenDescriptors().empty());
    }
}

// Refuses one attribute by name, as the system refuses it.
class RefusingAnAttribute final : public FaultInjectingOsCalls {
public:
    RefusingAnAttribute(bool reading, const char* name, int errorCode)
        : reading_(reading), name_(name), errorCode_(errorCode) {}

    ssize_t GetAttribute(int fd, const char* name, void* value, std::size_t size) override {
        if (reading_ && name_ == name) return Refused();
        return FaultInjectingOsCalls::GetAttribute(fd, name, value, size);
    }
    int SetAttribute(int fd, const char* name, const void* value, std::size_t size) override {
        if (!reading_ && name_ == name) return Refused();
        return FaultInjectingOsCalls::SetAttribute(fd, name, value, size);
    }
    int refusals = 0;

private:
    int Refused() {
        ++refusals;
        errno = errorCode_;
        return -1;
    }
    bool reading_;
    std::string name_;
    int errorCode_;
};

TEST(FileSystemAbilitiesTest, AnAttributeTheNewFileMayNotTakeIsLeftOutAndTheRestKept) {
    const struct {
        const char* what;
        bool reading;  // refused when it is read from the old file, else when it is set on the new
        int errorCode;
    } cases[] = {
        {"a name only root may set (trusted.*, security.*)", false, EPERM},
        {"a name a security module refuses", false, EACCES},
        {"a name the new file's file system holds none of", false, ENOTSUP},
        {"a name the user may not read", true, EACCES},
        {"a name only root may read", true, EPERM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir, aside;
        const OldOutputFile old(dir);
        if (!old.attributes || setxattr(old.path.c_str(), "user.refused", "x", 1, 0) != 0)
            GTEST_SKIP() << "this file system holds no extended attributes or ACLs";
        RefusingAnAttribute os(c.reading, "user.refused", c.errorCode);
        ASSERT_NO_FATAL_FAILURE(Replace(os, old.path, aside.path()));
        EXPECT_EQ(os.refusals, 1);
        EXPECT_EQ(ReadBytes(old.path), kNew);
        EXPECT_EQ(AttributeOf(old.path, "user.refused"), Bytes{});
        EXPECT_EQ(AttributeOf(old.path, "user.note"), ToBytes("kept"));
        EXPECT_EQ(AttributeOf(old.path, "system.posix_acl_access"), old.storedAcl);
        EXPECT_EQ(FolderEntries(dir.path()), Names{"out"});
        EXPECT_TRUE(os.OpenDescriptors().empty());
    }
}

// The same with the system's own refusals: root may set trusted.* and
// security.* attributes, an ordinary user neither (the kernel lists no
// trusted.* one to such a user, and refuses a security.* one with EPERM).
TEST(FileSystemAbilitiesTest, AttributesOnlyRootMaySetAreLeftOutForAnOrdinaryUser) {
    if (geteuid() != 0) GTEST_SKIP() << "giving a file trusted.* and security.* attributes takes root";
    for (const bool asRoot : {true, false}) {
        SCOPED_TRACE(asRoot ? "root" : "an ordinary user");
        TempDir dir;
        const std::string out = dir.File("out");
        WriteBytes(out, kOld);
        if (setxattr(out.c_str(), "user.note", "kept", 4, 0) != 0 ||
            setxattr(out.c_str(), "trusted.note", "root's", 6, 0) != 0 ||
            setxattr(out.c_str(), "security.note", "root's", 6, 0) != 0)
            GTEST_SKIP() << "this file system holds no such attributes";
        const OrdinaryUser user = TheOrdinaryUser();
        ASSERT_TRUE(GiveToTheOrdinaryUser(dir.path(), user.group));
        ASSERT_TRUE(GiveToTheOrdinaryUser(out, user.group));
        const auto replace = [&] {
            FaultInjectingOsCalls os;
            ReplacingFile file(os, out);
            if (write(file.Descriptor(), kNew.data(), kNew.size()) != static_cast<ssize_t>(kNew.size())) return 1;
            file.Commit();
            return 0;
        };
        EXPECT_EQ(asRoot ? replace() : RunAsTheOrdinaryUser(replace), 0);
        EXPECT_EQ(ReadBytes(out), kNew);
        EXPECT_EQ(AttributeOf(out, "user.note"), ToBytes("kept"));
        EXPECT_EQ(AttributeOf(out, "trusted.note"), asRoot ? ToBytes("root's") : Bytes{});
        EXPECT_EQ(AttributeOf(out, "security.note"), asRoot ? ToBytes("root's") : Bytes{});
        EXPECT_EQ(FolderEntries(dir.path()), Names{"out"});
    }
}

}  // namespace
}  // namespace tarvilon::test
