// In a sticky folder that everyone may write (/tmp), a symbolic link another
// user planted is not followed: root replacing /tmp/report.txt, a link to a
// file of the system's, would replace that file, where the shell's `>` is
// refused. A link of the caller's own, or of the folder's owner, is followed
// as anywhere else.

#include <sys/stat.h>
#include <stdio.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "fault_injecting_os_calls.h"
#include "runtime/system/exceptions.h"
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

// Writes kNew to `name` through the replacement, or through the window's
// stream, which replaces its output the same way.
void WriteThrough(OsCalls& os, const std::string& name, bool window) {
    if (window) {
        TextFile output(os);
        output.Rewrite(name);
        for (unsigned char byte : kNew) output.Write(byte);
        output.Close();
        return;
    }
    ReplacingFile file(os, name);
    ASSERT_EQ(write(file.Descriptor(), kNew.data(), kNew.size()), static_cast<ssize_t>(kNew.size()));
    file.Commit();
}

// Another user swaps the output's name between the program's look at it and
// its open: just before an open of that name, the name gets what is waiting
// at `replacement` (renamed over it, as that user would). Where the suite's
// user cannot give a link to another user, the double tells the link as
// nobody's, which is all the rule looks at.
class SwapBeforeOpen final : public FaultInjectingOsCalls {
public:
    SwapBeforeOpen(std::string name, std::function<std::string()> replacement, bool everyOpen)
        : name_(std::move(name)), replacement_(std::move(replacement)), everyOpen_(everyOpen) {}

    int Open(const char* path, int flags, mode_t mode) override {
        if (path == name_ && (everyOpen_ || swaps == 0)) {
            const std::string waiting = replacement_();
            if (rename(waiting.c_str(), name_.c_str()) == 0) ++swaps;
        }
        return FaultInjectingOsCalls::Open(path, flags, mode);
    }
    int LinkStatus(const char* path, struct stat* info) override {
        const int result = FaultInjectingOsCalls::LinkStatus(path, info);
        if (result == 0 && geteuid() != 0 && path == name_ && S_ISLNK(info->st_mode)) info->st_uid = kNobody;
        return result;
    }

    int swaps = 0;

private:
    std::string name_;
    std::function<std::string()> replacement_;  // makes it, returns its name
    bool everyOpen_;
};

// A user who owns a file in a sticky folder everyone may write swaps it for
// a link between the look and the open: the open follows no link the look
// has not checked, and what it opened is what was looked at. A link so
// swapped in is refused as one planted from the start, and the file it names
// (with one link: it would give the file renamed into the folder its owner,
// mode and attributes; with two: it would be copied into) stays as it was.
// A name swapped for another file (a save by rename) is looked at anew and
// replaced; one that changes at every open is refused after a few looks.
TEST(ProtectedLinkTest, ANameSwappedBetweenTheLookAndTheOpenIsLookedAtAnew) {
    enum class Swap { kLinkToOneLinkFile, kLinkToTwoLinkFile, kFileOnce, kFileEveryOpen };
    const struct {
        const char* what;
        Swap swap;
        bool refused;
    } cases[] = {
        {"for a link to a file with one link", Swap::kLinkToOneLinkFile, true},
        {"for a link to a file with two links", Swap::kLinkToTwoLinkFile, true},
        {"for another file, once", Swap::kFileOnce, false},
        {"for another file at every open", Swap::kFileEveryOpen, true},
    };
    const uid_t other = geteuid() == 0 ? kNobody : geteuid();
    for (const bool window : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string("the other user's file swapped ") + c.what +
                         (window ? ", through the window's stream" : ""));
            TempDir shared, system;
            const std::string passwd = system.File("passwd"), name = shared.File("report.txt");
            WriteBytes(passwd, kOld);
            ASSERT_EQ(chmod(passwd.c_str(), 0640), 0);
            if (c.swap == Swap::kLinkToTwoLinkFile) MakeHardLink(passwd, system.File("passwd-"));
            ASSERT_EQ(chmod(shared.path().c_str(), 01777), 0);
            WriteBytes(name, ToBytes("the other user's"));
            ASSERT_EQ(chmod(name.c_str(), 0666), 0);
            ASSERT_EQ(lchown(name.c_str(), other, other), 0);
            const bool link = c.swap == Swap::kLinkToOneLinkFile || c.swap == Swap::kLinkToTwoLinkFile;
            const std::string waiting = shared.File(".swapped");
            SwapBeforeOpen os(
                name,
                [&] {
                    if (link) {
                        EXPECT_EQ(symlink(passwd.c_str(), waiting.c_str()), 0);
                    } else {
                        WriteBytes(waiting, ToBytes("the other user's, saved again"));
                    }
                    EXPECT_EQ(lchown(waiting.c_str(), other, other), 0);
                    return waiting;
                },
                c.swap == Swap::kFileEveryOpen);
            struct stat before {};
            ASSERT_EQ(stat(passwd.c_str(), &before), 0);
            try {
                WriteThrough(os, name, window);
                EXPECT_FALSE(c.refused) << "written, where it is to be refused";
            } catch (const EInOutError& error) {
                EXPECT_TRUE(c.refused) << "refused (" << error.ErrorCode() << "), where it is to be written";
                EXPECT_EQ(error.ErrorCode(), EACCES);
                EXPECT_EQ(error.Condition(), IoCondition::kAccessDenied);
            }
            EXPECT_GE(os.swaps, 1) << "the name was swapped";
            struct stat after {
            }, there{};
            ASSERT_EQ(stat(passwd.c_str(), &after), 0);
            EXPECT_EQ(ReadBytes(passwd), kOld);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_nlink, before.st_nlink);
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(after.st_uid, before.st_uid);
            ASSERT_EQ(lstat(name.c_str(), &there), 0);
            EXPECT_EQ(S_ISLNK(there.st_mode), link) << "the link stays, nothing is renamed over it";
            if (!c.refused) {
                EXPECT_EQ(ReadBytes(name), kNew);
                EXPECT_EQ(there.st_uid, other) << "the file saved again, replaced, stays its owner's";
            }
            EXPECT_EQ(FolderEntries(shared.path()), std::vector<std::string>{"report.txt"});
            EXPECT_TRUE(os.OpenDescriptors().empty());
        }
    }
}

}  // namespace
}  // namespace tarvilon::test
