// What -o does to a file that already has an owner, links, attributes or a
// place another user controls: what the shell's `>` would do, but still only
// with a complete result. Run as the suite's user, and as another user
// (nobody, through setpriv) when the suite runs as root.

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "tests/cli/support/run_program.h"
#include "tests/cli/support/small_texts.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::test {
namespace {

// The case of the user's own read-only file holds only while this is the id the program is run
// under; the same id is the named user in the ACL.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

// stat follows symbolic links, so this describes the file a link leads to. A failure is recorded
// without ending the test, and the caller gets a zeroed struct.
struct stat StatusOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info;
}

// An attribute that is missing and one longer than 256 bytes both make getxattr return -1 and come
// back as empty, so a comparison with a non-empty value fails in either case.
Bytes AttributeOf(const std::string& path, const char* name) {
    Bytes value(256);
    const ssize_t n = getxattr(path.c_str(), name, value.data(), value.size());
    value.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    return value;
}

// An ACL in the kernel's form (system.posix_acl_access): user 65534 may read
// and write.
Bytes AclForNobody() {
    Bytes acl;
    // Appends the low bytes of value, lowest first, whatever the host's byte order: put(6, 2) adds
    // 06 00.
    auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) acl.push_back(static_cast<unsigned char>(value >> (8 * i)));
    };
    put(2, 4);
    // Each entry takes 8 bytes: a tag, the permissions and an id, which is 0xFFFFFFFF where the
    // tag needs none. The kernel expects the tags in this order. With the 4 bytes before them, the
    // five entries make 44 bytes.
    for (const auto& e : std::vector<std::array<std::uint32_t, 3>>{{0x01, 6, 0xFFFFFFFF},
                                                                   {0x02, 6, kNobody},
                                                                   {0x04, 4, 0xFFFFFFFF},
                                                                   {0x10, 6, 0xFFFFFFFF},
                                                                   {0x20, 4, 0xFFFFFFFF}}) {
        put(e[0], 2);
        put(e[1], 2);
        put(e[2], 4);
    }
    return acl;
}

TEST(ReplacedFileTest, LinksAndAttributesAreKeptAsTheShellKeepsThem) {
    const struct {
        const char* what;
        std::function<bool(const TempDir&)> setUp;  // false: this system cannot
        const char* output;                         // the name given to -o
        const char* written;                        // the file that gets the bytes
        std::function<void(const TempDir&, const struct stat& before)> check;
    } cases[] = {
        {"a file with several hard links keeps them, and every name sees the new bytes",
         [](auto& d) { return link(d.File("out").c_str(), d.File("other").c_str()) == 0; }, "out", "out",
         [](auto& d, const struct stat& before) {
             // The same inode shows that the bytes went into the existing file. A rename over
             // "out" would give it a new inode with one link and leave "other" with the old bytes.
             EXPECT_EQ(StatusOf(d.File("out")).st_ino, before.st_ino);
             EXPECT_EQ(StatusOf(d.File("out")).st_nlink, 2u);
             EXPECT_EQ(ReadBytes(d.File("other")), kCipher);
         }},
        {"a link that leads nowhere: the file it names is made, the link stays",
         [](auto& d) {
             unlink(d.File("out").c_str());
             // The link's target is relative, so it is resolved from the link's own folder and not
             // from the folder the program runs in.
             return mkdir(d.File("sub").c_str(), 0700) == 0 && symlink("sub/made", d.File("link").c_str()) == 0;
         },
         "link", "sub/made",
         [](auto& d, const struct stat&) {
             struct stat link {};
             ASSERT_EQ(lstat(d.File("link").c_str(), &link), 0);
             EXPECT_TRUE(S_ISLNK(link.st_mode));
             // The shared check after the run lists only the top folder, so a temporary file left
             // beside the new one would be seen only here.
             EXPECT_EQ(FolderEntries(d.File("sub")), Names{"made"});
         }},
        {"extended attributes and an ACL are kept",
         [](auto& d) {
             const Bytes acl = AclForNobody();
             return setxattr(d.File("out").c_str(), "user.note", "kept", 4, 0) == 0 &&
                    setxattr(d.File("out").c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
         },
         "out", "out",
         [](auto& d, const struct stat&) {
             EXPECT_EQ(AttributeOf(d.File("out"), "user.note"), ToBytes("kept"));
             EXPECT_EQ(AttributeOf(d.File("out"), "system.posix_acl_access").size(), AclForNobody().size());
             // With an ACL the group digit is the mask, here 6, and not the owning group's own
             // entry, which is 4. Had the ACL been lost, the 0644 set before the run would show
             // instead of 0664.
             EXPECT_EQ(StatusOf(d.File("out")).st_mode & 0777, 0664u) << "the ACL's mask shows as the group's";
         }},
        {"a file nobody may write is replaced by root, as with >, and stays read-only",
         [](auto& d) { return geteuid() == 0 && chmod(d.File("out").c_str(), 0444) == 0; }, "out", "out",
         [](auto& d, const struct stat&) { EXPECT_EQ(StatusOf(d.File("out")).st_mode & 07777, 0444u); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        WriteBytes(dir.File("in"), kPlain);
        WriteBytes(dir.File("out"), kPrevious);
        // Fixes the mode whatever the umask, before setUp adds an ACL or changes the mode itself.
        chmod(dir.File("out").c_str(), 0644);
        if (!c.setUp(dir)) {
            std::cout << "[ SKIPPED  ] " << c.what << ": not on this system or user\n";
            continue;
        }
        struct stat before {};
        // A failure is let pass here: the dangling-link case has removed "out", and its check
        // ignores the zeroed struct. StatusOf would record a test failure.
        stat(dir.File("out").c_str(), &before);
        // Listed after setUp, so the links and folders it made count as expected and only what the
        // run itself adds is caught.
        const Names entries = FolderEntries(dir.path());
        const ProgramResult run = RunCliProgram({"encrypt", "-o", dir.File(c.output), dir.File("in")});
        EXPECT_EQ(run.exitCode, 0) << run.standardError;
        EXPECT_EQ(ReadBytes(dir.File(c.written)), kCipher);
        EXPECT_EQ(FolderEntries(dir.path()), entries) << "no temporary file";
        c.check(dir, before);
    }
}

// The folder's and the file's owner and modes, as another user meets them.
struct ForeignCase {
    const char* what;
    mode_t folderMode;  // the folder belongs to root
    // When false, fileOwner and fileMode are not used.
    bool fileExists;
    uid_t fileOwner;
    mode_t fileMode;
    const char* error;  // "": written
};

TEST(ReplacedFileTest, AnotherUsersFilesAndFoldersAreTreatedAsTheShellTreatsThem) {
    if (geteuid() != 0) GTEST_SKIP() << "runs the program as nobody, which needs the suite to run as root";
    // For an existing file its own mode decides, and the folder's mode matters only when a name
    // must be created. Replacing by rename would fail in the 0755 folder, which the user cannot
    // write, and in the 01777 one, where the sticky bit stops a user renaming over another's file.
    const ForeignCase cases[] = {
        {"the user's own read-only file is refused", 0777, true, kNobody, 0444, "File access denied"},
        {"another user's 644 file is refused", 0777, true, 0, 0644, "File access denied"},
        {"another user's 666 file is written and stays theirs", 0777, true, 0, 0666, ""},
        {"a 666 file in a folder the user cannot write is written", 0755, true, 0, 0666, ""},
        {"another user's 666 file in a sticky folder is written", 01777, true, 0, 0666, ""},
        {"a new file in a folder the user cannot write is refused", 0755, false, 0, 0, "File access denied"},
    };
    for (const ForeignCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const ProgramIo io = AsNobody(dir);
        WriteBytes(dir.File("in"), kPlain);
        ASSERT_EQ(chmod(dir.File("in").c_str(), 0644), 0);
        const std::string folder = dir.File("folder"), out = folder + "/out";
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
        if (c.fileExists) {
            WriteBytes(out, kPrevious);
            ASSERT_EQ(chown(out.c_str(), c.fileOwner, c.fileOwner == 0 ? 0 : kNogroup), 0);
            ASSERT_EQ(chmod(out.c_str(), c.fileMode), 0);
        }
        // Set by chmod because the umask would cut the mode given to mkdir, and done last, once
        // the folder's content is ready.
        ASSERT_EQ(chmod(folder.c_str(), c.folderMode), 0);
        struct stat before {};
        // Without a file, before stays zeroed. That is enough while such cases expect an error,
        // since only the success branch reads it.
        if (c.fileExists) before = StatusOf(out);

        const ProgramResult run = RunCliProgram({"encrypt", "-o", out, dir.File("in")}, io);
        if (*c.error) {
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.standardError, "tarvilon-cli: " + out + ": " + c.error + "\n");
            if (c.fileExists) {
                // A refusal must come before any truncation, so the old bytes are still whole.
                EXPECT_EQ(ReadBytes(out), kPrevious);
            }
        } else {
            EXPECT_EQ(run.exitCode, 0) << run.standardError;
            EXPECT_EQ(ReadBytes(out), kCipher);
            const struct stat after = StatusOf(out);
            EXPECT_EQ(after.st_ino, before.st_ino) << "the same file";
            // A file newly made by the run and renamed into place would belong to the user running
            // the program, not to root.
            EXPECT_EQ(after.st_uid, before.st_uid);
            EXPECT_EQ(after.st_mode, before.st_mode);
        }
        // Refused or written, the folder holds just what it held before: a refused new file must
        // not stay behind as an empty one.
        EXPECT_EQ(FolderEntries(folder), c.fileExists ? Names{"out"} : Names{});
    }
}

}  // namespace
}  // namespace tarvilon::test
