// A temporary file is its owner's alone while it fills up: where the file
// system keeps no unnamed files it has a name, and anybody who could open it
// then would keep reading it, though the output it becomes is private. The
// output gets its permissions only once complete: the old file's, or for a
// new file exactly what the shell's `>` would have given it.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <ios>
#include <string>
#include <vector>

#include "fault_injecting_os_calls.h"
#include "runtime/posix/temporary_file_mode.h"
#include "runtime/replacing_file.h"
#include "tests/support/posix/acl.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::test {
namespace {

const Bytes kNew = ToBytes("a secret, deciphered");

// Records the permissions of every temporary file at each write into it.
class ModeAtWrites final : public FaultInjectingOsCalls {
public:
    ssize_t Write(int fd, const void* buffer, std::size_t size) override {
        struct stat info {};
        if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) modes.push_back(info.st_mode & 07777);
        return FaultInjectingOsCalls::Write(fd, buffer, size);
    }
    std::vector<mode_t> modes;
};

// Records the permissions of the temporary file just after each call that
// gives it some: its mode, or an attribute (its ACL among them).
class PermissionsAfterEachGift final : public FaultInjectingOsCalls {
public:
    struct State {
        std::string call;
        mode_t mode;
        bool acl;  // an access ACL in place
    };
    int Fchmod(int fd, mode_t mode) override { return Recorded("fchmod", fd, FaultInjectingOsCalls::Fchmod(fd, mode)); }
    int SetAttribute(int fd, const char* name, const void* value, std::size_t size) override {
        return Recorded(std::string("setxattr ") + name, fd,
                        FaultInjectingOsCalls::SetAttribute(fd, name, value, size));
    }
    std::vector<State> states;

private:
    int Recorded(std::string call, int fd, int result) {
        const int errorCode = errno;
        struct stat info {};
        fstat(fd, &info);
        const bool acl = fgetxattr(fd, "system.posix_acl_access", nullptr, 0) > 0;
        states.push_back({std::move(call), info.st_mode & 07777, acl});
        errno = errorCode;
        return result;
    }
};

struct Permissions {
    mode_t mode;
    Bytes acl;
    bool operator==(const Permissions&) const = default;
};

Permissions PermissionsOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return {info.st_mode & 07777, AttributeOf(path, "system.posix_acl_access")};
}

// What the shell's `>` makes of a new name in `folder`, under the umask of now.
Permissions AsTheShellMakesIt(const std::string& folder) {
    const std::string path = folder + "/made by the shell";
    EXPECT_EQ(std::system(("sh -c \"> '" + path + "'\"").c_str()), 0);
    const Permissions made = PermissionsOf(path);
    unlink(path.c_str());
    return made;
}

// A folder's default ACL, as the shell's `>` finds it for a new file.
void GiveFolderDefaultAcl(const TempDir& d, const Bytes& acl) {
    if (setxattr(d.path().c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0) != 0)
        GTEST_SKIP() << "this file system holds no ACLs";
}

// A mask that lets the group read only, where the group's own entry lets it
// read and run: a new file's group bits are the mask's.
void GiveDefaultAcl(const TempDir& d) {
    GiveFolderDefaultAcl(
        d, AclBytes({{kAclUserObj, 7}, {kAclUser, 6, 65534}, {kAclGroupObj, 5}, {kAclMask, 4}, {kAclOther, 5}}));
}

// A mask wider than the group's own entry, whose write the mode of 0666 keeps.
void GiveDefaultAclOfAWideMask(const TempDir& d) {
    GiveFolderDefaultAcl(
        d, AclBytes({{kAclUserObj, 6}, {kAclUser, 6, 65534}, {kAclGroupObj, 4}, {kAclMask, 6}, {kAclOther, 0}}));
}

// A mask narrower than the group's own entry in what 0666 keeps of it.
void GiveDefaultAclOfANarrowMask(const TempDir& d) {
    GiveFolderDefaultAcl(
        d, AclBytes({{kAclUserObj, 6}, {kAclUser, 4, 65534}, {kAclGroupObj, 6}, {kAclMask, 4}, {kAclOther, 4}}));
}

// No mask at all (only the three entries a mode has): the group's own entry.
void GiveDefaultAclWithoutMask(const TempDir& d) {
    GiveFolderDefaultAcl(d, AclBytes({{kAclUserObj, 6}, {kAclGroupObj, 6}, {kAclOther, 0}}));
}

TEST(TemporaryFileModeTest, ATemporaryFileIsPrivateUntilTheOutputIsComplete) {
    const struct {
        const char* what;
        mode_t umask;
        std::function<void(const TempDir&)> setUp;  // an old output, a default ACL
        // The folder's default ACL grows between the call that tells its
        // size and the one that reads it (ERANGE): it is asked for again.
        bool aclGrows = false;
    } cases[] = {
        {"a new file, umask 022", 022, [](auto&) {}},
        {"a new file, umask 002", 002, [](auto&) {}},
        {"a new file, umask 077", 077, [](auto&) {}},
        {"a new file in a folder with a default ACL", 077, GiveDefaultAcl},
        {"a new file in a folder whose default ACL grows while it is read", 077, GiveDefaultAcl, true},
        {"a new file under a default ACL whose mask is wider than its group's entry", 077, GiveDefaultAclOfAWideMask},
        {"a new file under a default ACL whose mask is narrower than its group's entry", 022,
         GiveDefaultAclOfANarrowMask},
        {"a new file under a default ACL without a mask", 077, GiveDefaultAclWithoutMask},
        {"an old file of 0644", 077,
         [](auto& d) {
             WriteBytes(d.File("out"), ToBytes("old"));
             ASSERT_EQ(chmod(d.File("out").c_str(), 0644), 0);
         }},
    };
    for (const bool unnamed : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (unnamed ? "" : ", no unnamed files"));
            TempDir dir;
            c.setUp(dir);
            if (testing::Test::IsSkipped()) return;
            const mode_t previous = umask(c.umask);
            const bool existed = Exists(dir.File("out"));
            const Permissions expected = existed ? PermissionsOf(dir.File("out")) : AsTheShellMakesIt(dir.path());
            ModeAtWrites os;
            if (!unnamed) os.RefuseUnnamedFiles(1);
            if (c.aclGrows) os.FailCall("getxattr", ERANGE, 2, dir.path());
            {
                ReplacingFile file(os, dir.File("out"));
                ASSERT_EQ(os.Write(file.Descriptor(), kNew.data(), kNew.size()), static_cast<ssize_t>(kNew.size()));
                file.Commit();
            }
            umask(previous);
            EXPECT_EQ(os.Fired(), c.aclGrows);
            EXPECT_EQ(os.modes, std::vector<mode_t>{kTemporaryFileMode});
            EXPECT_EQ(PermissionsOf(dir.File("out")), expected);
            EXPECT_EQ(ReadBytes(dir.File("out")), kNew);
        }
    }
}

// An old output's ACL may give its owning group less than its mode shows:
// the group's bits are the ACL's mask, the most that any named user or group
// gets. That mode on a temporary without the ACL would open it to the whole
// owning group; a named temporary anyone of them could then open, and keep
// reading. So until the ACL is in place the temporary is never wider than
// the result allows the owning group and the others.
TEST(TemporaryFileModeTest, ATemporaryIsNoWiderThanTheOldOutputsAclBeforeTheAclIsInPlace) {
    const struct {
        const char* what;
        Bytes acl;  // the old output's
    } cases[] = {
        {"the owning group may nothing, a named user read",
         AclBytes({{kAclUserObj, 6}, {kAclUser, 4, 65534}, {kAclGroupObj, 0}, {kAclMask, 4}, {kAclOther, 0}})},
        {"the owning group may read, a named group read and write",
         AclBytes({{kAclUserObj, 6}, {kAclGroupObj, 4}, {kAclGroup, 6, 65534}, {kAclMask, 6}, {kAclOther, 0}})},
    };
    for (const bool unnamed : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (unnamed ? "" : ", no unnamed files"));
            TempDir dir;
            const std::string out = dir.File("out");
            WriteBytes(out, ToBytes("old"));
            if (setxattr(out.c_str(), "system.posix_acl_access", c.acl.data(), c.acl.size(), 0) != 0)
                GTEST_SKIP() << "this file system holds no ACLs";
            const Permissions expected = PermissionsOf(out);
            const unsigned group =
                AclPermissionsOf(expected.acl, kAclGroupObj) & AclPermissionsOf(expected.acl, kAclMask);
            const mode_t allowed = static_cast<mode_t>((group << 3) | AclPermissionsOf(expected.acl, kAclOther));
            ASSERT_NE(expected.mode & 070, allowed & 070) << "a case where the mode shows more than the group may";
            PermissionsAfterEachGift os;
            if (!unnamed) os.RefuseUnnamedFiles(1);
            {
                ReplacingFile file(os, out);
                ASSERT_EQ(os.Write(file.Descriptor(), kNew.data(), kNew.size()), static_cast<ssize_t>(kNew.size()));
                file.Commit();
            }
            EXPECT_EQ(PermissionsOf(out), expected);
            bool aclGiven = false;
            for (const auto& state : os.states) {
                aclGiven = aclGiven || state.acl;
                if (!state.acl) {
                    EXPECT_EQ(state.mode & 077 & ~allowed, 0u)
                        << "after " << state.call << " without the ACL the temporary is " << std::oct << state.mode;
                }
            }
            EXPECT_TRUE(aclGiven);
        }
    }
}

}  // namespace
}  // namespace tarvilon::test
