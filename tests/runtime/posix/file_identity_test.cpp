// A file is known by its file system and its inode together: two file
// systems each number their files from the start, so a file of the same
// inode number on another one (a USB stick, a tmpfs, a bind mount of
// another disk) is another file, and writing one while reading the other
// loses nothing. The seam makes two files' numbers the same.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "fault_injecting_os_calls.h"
#include "runtime/system/file_status.h"
#include "runtime/system/status.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::test {
namespace {

// Shows the file `second` with the inode number of `first`, and on the same
// file system or another.
class SameInodeNumber final : public FaultInjectingOsCalls {
public:
    SameInodeNumber(const struct stat& first, const struct stat& second, bool sameFileSystem)
        : first_(first), second_(second), sameFileSystem_(sameFileSystem) {}

    int Stat(int fd, struct stat* info) override { return Shown(FaultInjectingOsCalls::Stat(fd, info), info); }
    int StatPath(const char* path, struct stat* info) override {
        return Shown(FaultInjectingOsCalls::StatPath(path, info), info);
    }

private:
    int Shown(int result, struct stat* info) const {
        if (result == 0 && info->st_dev == second_.st_dev && info->st_ino == second_.st_ino) {
            info->st_ino = first_.st_ino;
            info->st_dev = sameFileSystem_ ? first_.st_dev : first_.st_dev + 1;
        }
        return result;
    }
    struct stat first_, second_;
    bool sameFileSystem_;
};

TEST(FileIdentityTest, TheSameInodeNumberOnAnotherFileSystemIsAnotherFile) {
    for (const bool sameFileSystem : {false, true}) {
        SCOPED_TRACE(sameFileSystem ? "the same file system: one file" : "another file system: two files");
        TempDir dir;
        WriteBytes(dir.File("in"), ToBytes("input"));
        WriteBytes(dir.File("out"), ToBytes("output"));
        struct stat in {
        }, out{};
        ASSERT_EQ(stat(dir.File("in").c_str(), &in), 0);
        ASSERT_EQ(stat(dir.File("out").c_str(), &out), 0);
        SameInodeNumber os(in, out, sameFileSystem);
        const int input = os.Open(dir.File("in").c_str(), O_RDONLY | O_CLOEXEC, 0);
        ASSERT_GE(input, 0);
        const FileStatus reading = StatusOf(os, input);
        const std::optional<FileStatus> writing = StatusOfName(os, dir.File("out"));
        os.Close(input);
        ASSERT_TRUE(writing.has_value());
        EXPECT_EQ(writing->index, reading.index) << "the seam gave both one number";
        EXPECT_EQ(IsSameFile(reading, *writing), sameFileSystem);
        EXPECT_EQ(IsSameFile(*writing, reading), sameFileSystem);
    }
}

}  // namespace
}  // namespace tarvilon::test
