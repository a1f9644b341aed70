// An ordinary user's own symbolic link in a shared sticky folder of root's
// (such as /tmp) is followed, and so is root's there, as the kernel follows
// them; another user's is not (protected_link_test.cpp: links planted by
// another user, as root). As root the caller's own link there is the folder
// owner's as well, which hides whether the caller's own links are followed:
// the replacement runs as an ordinary user.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "fault_injecting_os_calls.h"
#include "runtime/system/exceptions.h"
#include "runtime/replacing_file.h"
#include "tests/support/posix/ordinary_user.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::test {
namespace {

const Bytes kOld = ToBytes("the user's notes");
const Bytes kNew = ToBytes("new bytes");

TEST(OwnLinkTest, AnOrdinaryUsersOwnLinkInASharedFolderIsFollowed) {
    const OrdinaryUser user = TheOrdinaryUser();
    const struct {
        const char* what;
        uid_t linkOwner;
        bool followed;
    } cases[] = {
        {"the user's own", user.uid, true},
        {"the folder owner's", 0, true},
        {"another user's", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // As root, a sticky folder of root's that everyone may write; else /tmp, which is one.
        std::optional<TempDir> made;
        std::string shared = "/tmp";
        if (geteuid() == 0) {
            made.emplace();
            shared = made->path();
            ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
        } else if (c.linkOwner != user.uid) {
            std::cout << "[ SKIPPED  ] " << c.what << ": planting a link of another user's takes root\n";
            continue;
        }
        struct stat folder {};
        ASSERT_EQ(stat(shared.c_str(), &folder), 0);
        if ((folder.st_mode & 01002) != 01002 || folder.st_uid == user.uid) {
            std::cout << "[ SKIPPED  ] " << shared << " is no shared folder of another user's\n";
            continue;
        }
        TempDir home;
        ASSERT_TRUE(GiveToTheOrdinaryUser(home.path(), user.group));
        const std::string notes = home.File("notes");
        WriteBytes(notes, kOld);
        ASSERT_TRUE(GiveToTheOrdinaryUser(notes, user.group));
        const std::string link = shared + "/tarvilon-link-" + std::to_string(getpid());
        ASSERT_EQ(symlink(notes.c_str(), link.c_str()), 0);
        if (geteuid() == 0) {
            ASSERT_EQ(lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
        }
        const int result = RunAsTheOrdinaryUser([&] {
            try {
                FaultInjectingOsCalls os;
                ReplacingFile file(os, link);
                if (write(file.Descriptor(), kNew.data(), kNew.size()) != static_cast<ssize_t>(kNew.size())) return 1;
                file.Commit();
                return 0;
            } catch (const EInOutError& error) {
                return error.ErrorCode() == EACCES ? 2 : 3;
            }
        });
        EXPECT_EQ(result, c.followed ? 0 : 2) << "0: followed, 2: refused";
        EXPECT_EQ(ReadBytes(notes), c.followed ? kNew : kOld);
        struct stat afterwards {};
        EXPECT_TRUE(lstat(link.c_str(), &afterwards) == 0 && S_ISLNK(afterwards.st_mode)) << "the link stays a link";
        EXPECT_EQ(FolderEntries(home.path()), std::vector<std::string>{"notes"});
        unlink(link.c_str());
    }
}

}  // namespace
}  // namespace tarvilon::test
