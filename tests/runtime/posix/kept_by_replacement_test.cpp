// What a replacement keeps of the old output beyond its permissions: its
// group, also one the user gives no new file of theirs, and the setuid,
// setgid and sticky bits just as the shell's `>` keeps them. `>` writes into
// the same file, and the kernel then takes away the setuid bit, and the
// setgid bit where the group may run the file or the user is not in it,
// unless the user may keep them (root may): each case is checked side by
// side with a twin that `>` wrote, as root and as an ordinary user.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "fault_injecting_os_calls.h"
#include "runtime/replacing_file.h"
#include "tests/support/posix/ordinary_user.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::test {
namespace {

const Bytes kNew = ToBytes("new bytes");
const Bytes kOld = ToBytes("old bytes, longer than the new");
constexpr gid_t kAGroupOfNobodysElse = 65532;

struct stat StatusOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info;
}

// Permission bits as `ls` and `chmod` spell them: "4755".
std::string Octal(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// The replacement as the caller makes it: 0 done.
int Replace(const std::string& path) {
    FaultInjectingOsCalls os;
    ReplacingFile file(os, path);
    if (write(file.Descriptor(), kNew.data(), kNew.size()) != static_cast<ssize_t>(kNew.size())) return 1;
    file.Commit();
    return os.OpenDescriptors().empty() ? 0 : 2;
}

// Who replaces: root itself, or an ordinary user (the suite's user when it is one).
enum class Who { kRoot, kOrdinary };

const char* Named(Who who) { return who == Who::kRoot ? "as root" : "as an ordinary user"; }

std::vector<Who> Callers() {
    if (geteuid() == 0) return {Who::kRoot, Who::kOrdinary};
    return {Who::kOrdinary};
}

int RunAs(Who who, const std::function<int()>& piece) {
    return who == Who::kRoot ? piece() : RunAsTheOrdinaryUser(piece);
}

TEST(KeptByReplacementTest, AnOldOutputKeepsItsGroup) {
    const struct {
        const char* what;
        Who who;
        // The old file's group, of the caller's: none where there is no such group here.
        std::function<std::optional<gid_t>()> group;
        bool copiedIn;  // a group the caller may not give: the file is copied into
    } cases[] = {
        {"root's file of another group", Who::kRoot, [] { return std::optional<gid_t>(65534); }, false},
        {"the user's file of a second group of theirs", Who::kOrdinary, [] { return TheOrdinaryUser().other; }, false},
        {"the user's file of a group they are not in", Who::kOrdinary,
         []() -> std::optional<gid_t> {
             if (geteuid() != 0) return std::nullopt;  // only root gives a file such a group
             return kAGroupOfNobodysElse;
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<gid_t> group = c.group();
        if ((c.who == Who::kRoot && geteuid() != 0) || !group) {
            std::cout << "[ SKIPPED  ] " << c.what << ": no such group or user here\n";
            continue;
        }
        TempDir dir;
        const std::string out = dir.File("out");
        WriteBytes(out, kOld);
        ASSERT_EQ(chmod(out.c_str(), 0664), 0);
        if (c.who == Who::kOrdinary) {
            ASSERT_TRUE(GiveToTheOrdinaryUser(dir.path(), TheOrdinaryUser().group));
            ASSERT_TRUE(GiveToTheOrdinaryUser(out, *group));
        } else {
            ASSERT_EQ(chown(out.c_str(), 0, *group), 0);
        }
        const struct stat before = StatusOf(out);
        EXPECT_EQ(RunAs(c.who, [&] { return Replace(out); }), 0);
        const struct stat after = StatusOf(out);
        EXPECT_EQ(ReadBytes(out), kNew);
        EXPECT_EQ(after.st_gid, *group);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino == before.st_ino, c.copiedIn) << "renamed over, or copied into";
        EXPECT_EQ(FolderEntries(dir.path()), Names{"out"});
    }
}

TEST(KeptByReplacementTest, SetuidSetgidAndStickyBitsAreKeptAsTheShellsRedirectionKeepsThem) {
    const struct {
        mode_t mode;
        bool groupOfTheirs;  // the file's group is the caller's own, else one they are not in
    } modes[] = {
        {04755, true}, {04644, true}, {02755, true}, {06755, true},  {02745, true},
        {02644, true}, {01644, true}, {07777, true}, {02644, false}, {02755, false},
    };
    for (const Who who : Callers()) {
        for (const bool linked : {false, true}) {
            for (const auto& m : modes) {
                SCOPED_TRACE(std::string(Named(who)) + (linked ? ", a file with another link" : "") + ", mode " +
                             Octal(m.mode) + (m.groupOfTheirs ? "" : ", of a group the caller is not in"));
                if (!m.groupOfTheirs && (geteuid() != 0 || who == Who::kRoot)) continue;  // root is in every group
                TempDir dir;
                const std::string out = dir.File("out"), twin = dir.File("twin");
                const gid_t group =
                    m.groupOfTheirs ? (who == Who::kRoot ? 0 : TheOrdinaryUser().group) : kAGroupOfNobodysElse;
                for (const std::string& path : {out, twin}) {
                    WriteBytes(path, kOld);
                    if (who == Who::kOrdinary) {
                        ASSERT_TRUE(GiveToTheOrdinaryUser(path, group));
                    }
                    ASSERT_EQ(chmod(path.c_str(), m.mode), 0);
                }
                if (linked) MakeHardLink(out, dir.File("other"));
                if (who == Who::kOrdinary) {
                    ASSERT_TRUE(GiveToTheOrdinaryUser(dir.path(), TheOrdinaryUser().group));
                }
                EXPECT_EQ(RunAs(who,
                                [&] {
                                    const std::string shell = "printf 'new bytes' > '" + twin + "'";
                                    if (std::system(shell.c_str()) != 0) return 3;
                                    return Replace(out);
                                }),
                          0);
                EXPECT_EQ(ReadBytes(out), kNew);
                EXPECT_EQ(ReadBytes(twin), kNew);
                EXPECT_EQ(Octal(StatusOf(out).st_mode), Octal(StatusOf(twin).st_mode)) << "as `>` leaves it";
                if (who == Who::kRoot) {
                    EXPECT_EQ(Octal(StatusOf(out).st_mode), Octal(m.mode)) << "root keeps every bit";
                }
            }
        }
    }
}

}  // namespace
}  // namespace tarvilon::test
