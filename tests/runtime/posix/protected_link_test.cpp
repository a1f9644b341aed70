// In a sticky folder that everyone may write (/tmp), a symbolic link another
// user planted is not followed: root replacing /tmp/report.txt, a link to a
// file of the system's, would replace that file, where the shell's `>` is
// refused. A link of the caller's own, or of the folder's owner, is followed
// as anywhere else.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "fault_injecting_os_calls.h"
#include "runtime/exceptions.h"
#include "runtime/replacing_file.h"
#include "runtime/text_file.h"
#include "tests/support/posix/ordinary_user.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::test {
namespace {

constexpr uid_t kNobody = 65534;
const Bytes kOld = ToBytes("a file of the system's");
const Bytes kNew = ToBytes("new bytes");

TEST(ProtectedLinkTest, ALinkAnotherUserPlantedInASharedFolderIsNotFollowed) {
    if (geteuid() != 0) GTEST_SKIP() << "planting a link of another user's takes root";
    const struct {
        const char* what;
        mode_t folderMode;
        uid_t folderOwner, linkOwner;
        bool followed;
    } cases[] = {
        {"planted by nobody in a sticky folder of root's", 01777, 0, kNobody, false},
        {"planted by nobody in a sticky folder of another user's", 01777, 1, kNobody, false},
        {"the caller's own", 01777, 0, 0, true},
        {"the folder owner's", 01777, kNobody, kNobody, true},
        {"in a folder that is not sticky", 0777, 0, kNobody, true},
        {"in a sticky folder only its group may write", 01775, 0, kNobody, true},
    };
    for (const bool inPlace : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (inPlace ? ", through the window's stream" : ""));
            TempDir shared, system;
            WriteBytes(system.File("passwd"), kOld);
            const std::string link = shared.File("report.txt");
            ASSERT_EQ(symlink(system.File("passwd").c_str(), link.c_str()), 0);
            ASSERT_EQ(lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
            ASSERT_EQ(chown(shared.path().c_str(), c.folderOwner, c.folderOwner), 0);
            ASSERT_EQ(chmod(shared.path().c_str(), c.folderMode), 0);
            FaultInjectingOsCalls os;
            try {
                if (inPlace) {
                    TextFile output(os);
                    output.Rewrite(link);
                    for (unsigned char byte : kNew) output.Write(byte);
                    output.Close();
                } else {
                    ReplacingFile file(os, link);
                    ASSERT_EQ(write(file.Descriptor(), kNew.data(), kNew.size()), static_cast<ssize_t>(kNew.size()));
                    file.Commit();
                }
                EXPECT_TRUE(c.followed) << "followed";
            } catch (const EInOutError& error) {
                EXPECT_FALSE(c.followed) << "refused";
                EXPECT_EQ(error.ErrorCode(), EACCES);
                EXPECT_EQ(error.Condition(), IoCondition::kAccessDenied);
            }
            EXPECT_EQ(ReadBytes(system.File("passwd")), c.followed ? kNew : kOld);
            EXPECT_EQ(FolderEntries(shared.path()), std::vector<std::string>{"report.txt"});
            EXPECT_EQ(FolderEntries(system.path()), std::vector<std::string>{"passwd"});
            EXPECT_TRUE(os.OpenDescriptors().empty());
        }
    }
}

// As root, the caller's own link in a sticky folder of root's is the folder
// owner's as well, which hides whether the caller's own links are followed:
// an ordinary user's are, in a shared folder of root's (such as /tmp), and
// so are root's there; another user's are not.
TEST(ProtectedLinkTest, AnOrdinaryUsersOwnLinkInASharedFolderIsFollowed) {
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
