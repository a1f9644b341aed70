// A name of one of the process's own descriptors, however it is spelled, is
// written through that descriptor: never followed to the file behind it,
// which would be replaced and lose what was written to it before and after,
// and never made into a new file named after what the system shows for a
// pipe or a removed file. The window's output and the command line's -o go
// through the same replacement.

#include "runtime/system/descriptor_name.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "fault_injecting_os_calls.h"
#include "runtime/replacing_file.h"
#include "runtime/text_file.h"
#include "tests/support/posix/descriptor_folders.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::test {
namespace {

const Bytes kNew = ToBytes("new bytes");

// Every spelling of `fd` that leads into this process's descriptor table.
std::vector<std::string> SpellingsOf(int fd, const TempDir& dir) {
    const std::string n = std::to_string(fd), pid = std::to_string(getpid());
    std::vector<std::string> names{
        "/dev/fd/" + n,
        "/dev//fd/" + n,
        "/dev/./fd/" + n,
        "//dev/fd/" + n,
        "/dev/../dev/fd/" + n,
        "/proc/self/fd//" + n,
        "/proc/self/fd/" + n,
        "/proc/thread-self/fd/" + n,
        "/proc/" + pid + "/fd/" + n,
        "/proc/" + pid + "/task/" + pid + "/fd/" + n,
    };
    // A link to one, and a relative link to a link to one.
    EXPECT_EQ(symlink(("/dev/fd/" + n).c_str(), dir.File("direct").c_str()), 0);
    EXPECT_EQ(symlink("direct", dir.File("relative").c_str()), 0);
    names.push_back(dir.File("direct"));
    names.push_back(dir.File("relative"));
    // Relative names, from the current folder up to the root, and through a
    // relative link to the folder of descriptors.
    const std::string up = UpToTheRoot(CurrentFolder());
    EXPECT_EQ(symlink((UpToTheRoot(dir.path()) + "proc/self/fd").c_str(), dir.File("folder").c_str()), 0);
    names.push_back(up + "proc/self/fd/" + n);
    names.push_back(up + "proc/thread-self/fd/" + n);
    names.push_back(up + "dev/fd/" + n);
    names.push_back(up + dir.File("folder/" + n).substr(1));
    names.push_back(dir.File("folder/" + n));
    return names;
}

TEST(DescriptorNameTest, EverySpellingLeadsToTheDescriptorAndNothingElseDoes) {
    TempDir dir;
    const int fd = open(dir.File("log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    for (const std::string& name : SpellingsOf(fd, dir)) {
        EXPECT_EQ(DescriptorNamed(SystemOsCalls(), name), fd) << name;
    }
    EXPECT_EQ(DescriptorNamed(SystemOsCalls(), "/dev/stdin"), 0);
    EXPECT_EQ(DescriptorNamed(SystemOsCalls(), "/dev/stdout"), 1);
    EXPECT_EQ(DescriptorNamed(SystemOsCalls(), "/dev/stderr"), 2);
    ASSERT_EQ(mkdir(dir.File("fd").c_str(), 0700), 0);
    WriteBytes(dir.File("fd/1"), kNew);
    const std::string others[] = {
        dir.File("log"),    dir.File("fd/1"),      UpToTheRoot(CurrentFolder()) + dir.File("fd/1").substr(1),
        dir.File("new"),    dir.File("new/1"),     "/proc/self/fd",
        "/proc/self/fd/1/", "/proc/self/fdinfo/1",
    };
    for (const std::string& name : others) {
        EXPECT_EQ(DescriptorNamed(SystemOsCalls(), name), std::nullopt) << name;
    }
    close(fd);
}

// A folder of links into the table is no entry of it: its names are
// followed, and "1" there may lead to descriptor 2.
TEST(DescriptorNameTest, AFolderOfLinksIntoTheTableIsFollowed) {
    TempDir dir;
    for (int fd = 0; fd < 256; ++fd) {
        const std::string target = "/proc/self/fd/" + std::to_string(fd == 1 ? 2 : fd);
        ASSERT_EQ(symlink(target.c_str(), dir.File(std::to_string(fd)).c_str()), 0);
    }
    EXPECT_EQ(DescriptorNamed(SystemOsCalls(), dir.File("1")), 2);
    EXPECT_EQ(DescriptorNamed(SystemOsCalls(), dir.File("0")), 0);
}

// Another process's table holds its descriptors, not ours: its entries are
// followed to what they lead to, as any link.
TEST(DescriptorNameTest, AnotherProcesssDescriptorIsNoneOfOurs) {
    TempDir dir;
    const int fd = open(dir.File("log").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    int gate[2];
    ASSERT_EQ(pipe2(gate, O_CLOEXEC), 0);
    const pid_t child = fork();
    if (child == 0) {
        char byte;
        close(gate[1]);
        while (read(gate[0], &byte, 1) < 0 && errno == EINTR) {
        }
        _exit(0);
    }
    close(gate[0]);
    close(fd);  // the child holds it still
    EXPECT_EQ(DescriptorNamed(SystemOsCalls(), "/proc/" + std::to_string(child) + "/fd/" + std::to_string(fd)),
              std::nullopt);
    close(gate[1]);
    int status;
    waitpid(child, &status, 0);
}

// What stands behind the descriptor: a file `>>` opened, a pipe, a file
// already removed. Each gets the bytes through the descriptor; the folder
// gets nothing.
TEST(DescriptorNameTest, AnOutputSoNamedIsWrittenThroughTheDescriptor) {
    const struct {
        const char* what;
        bool pipe;
        bool removed;
        Bytes before;
    } cases[] = {
        {"a file opened to append", false, false, ToBytes("old\n")},
        {"a removed file", false, true, ToBytes("old\n")},
        {"a pipe", true, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        int readEnd = -1, writeEnd = -1;
        if (c.pipe) {
            int ends[2];
            ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
            readEnd = ends[0];
            writeEnd = ends[1];
        } else {
            WriteBytes(dir.File("log"), c.before);
            writeEnd = open(dir.File("log").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
            readEnd = open(dir.File("log").c_str(), O_RDONLY | O_CLOEXEC);
            if (c.removed) {
                ASSERT_EQ(unlink(dir.File("log").c_str()), 0);
            }
        }
        ASSERT_GE(writeEnd, 0);
        const std::vector<std::string> names = SpellingsOf(writeEnd, dir);
        const Names entries = FolderEntries(dir.path());
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            FaultInjectingOsCalls os;
            {
                TextFile output(os);
                output.Rewrite(name);
                for (unsigned char byte : kNew) output.Write(byte);
                output.Close();
            }
            EXPECT_TRUE(os.OpenDescriptors().empty());
            Bytes expected = c.before, got(4096);
            if (!c.pipe) lseek(readEnd, 0, SEEK_SET);
            got.resize(static_cast<std::size_t>(std::max<ssize_t>(0, read(readEnd, got.data(), got.size()))));
            expected.insert(expected.end(), kNew.begin(), kNew.end());
            EXPECT_EQ(got, expected);
            if (!c.pipe) {
                ASSERT_EQ(ftruncate(writeEnd, static_cast<off_t>(c.before.size())), 0);
            }
            EXPECT_EQ(FolderEntries(dir.path()), entries) << "nothing made, nothing replaced";
        }
        close(readEnd);
        close(writeEnd);
    }
}

}  // namespace
}  // namespace tarvilon::test
