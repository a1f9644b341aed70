// In a sticky folder that everyone may write (/tmp), a symbolic link another
// user planted is not followed: root replacing /tmp/report.txt, a link to a
// file of the system's, would replace that file, where the shell's `>` is
// refused. A link of the caller's own, or of the folder's owner, is followed
// as anywhere else.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "fault_injecting_os_calls.h"
#include "runtime/exceptions.h"
#include "runtime/replacing_file.h"
#include "runtime/text_file.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::test {
namespace {

// Ownership is set by number, so no account is needed; the id only has to differ from 0 and 1, the
// other owners in the table.
constexpr uid_t kNobody = 65534;
const Bytes kOld = ToBytes("a file of the system's");
const Bytes kNew = ToBytes("new bytes");

TEST(ProtectedLinkTest, ALinkAnotherUserPlantedInASharedFolderIsNotFollowed) {
    // The table relies on this too: uid 0 in its rows stands for the caller.
    if (geteuid() != 0) GTEST_SKIP() << "planting a link of another user's takes root";
    const struct {
        const char* what;
        mode_t folderMode;
        // A link is refused when its owner is neither the caller nor the folder's owner. In the
        // second row the link's 65534 matches neither the caller's 0 nor the folder's 1; in the
        // fourth it matches the folder's.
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
    // Each row runs through ReplacingFile directly and through TextFile, with new folders each
    // time because a followed link changes the target.
    for (const bool inPlace : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (inPlace ? ", through the window's stream" : ""));
            TempDir shared, system;
            WriteBytes(system.File("passwd"), kOld);
            const std::string link = shared.File("report.txt");
            ASSERT_EQ(symlink(system.File("passwd").c_str(), link.c_str()), 0);
            // lchown changes the link itself; chown would follow it and change the owner of
            // passwd.
            ASSERT_EQ(lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
            ASSERT_EQ(chown(shared.path().c_str(), c.folderOwner, c.folderOwner), 0);
            // chmod is not cut by the umask, so the write bit for others arrives as the row states
            // it.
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
                // Reached only if nothing threw, so a link wrongly followed fails here and one
                // wrongly refused fails in the handler.
                EXPECT_TRUE(c.followed) << "followed";
            } catch (const EInOutError& error) {
                EXPECT_FALSE(c.followed) << "refused";
                EXPECT_EQ(error.ErrorCode(), EACCES);
                EXPECT_EQ(error.Condition(), IoCondition::kAccessDenied);
            }
            EXPECT_EQ(ReadBytes(system.File("passwd")), c.followed ? kNew : kOld);
            // Followed or refused, the link's name remains and neither folder keeps a leftover
            // temporary file.
            EXPECT_EQ(FolderEntries(shared.path()), std::vector<std::string>{"report.txt"});
            EXPECT_EQ(FolderEntries(system.path()), std::vector<std::string>{"passwd"});
            EXPECT_TRUE(os.OpenDescriptors().empty());
        }
    }
}

}  // namespace
}  // namespace tarvilon::test
