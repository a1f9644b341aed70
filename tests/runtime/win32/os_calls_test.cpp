// The Windows seam's own calls, as the file layer relies on them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "runtime/system/os_calls.h"
#include "runtime/win32/os_calls.h"
#include "runtime/win32/utf16.h"
#include "tests/support/temp_dir.h"

namespace tarvilon {
namespace {

// One seam serves all the tests here; what keeps them apart is the folder each fixture makes.
OsCalls& os = SystemOsCalls();

class Win32OsCallsTest : public testing::Test {
protected:
    test::TempDir dir_;
};

struct OpenErrorCase {
    const char* name;
    const char* file;  // in the test folder, which holds the folder "folder"
    bool forWriting;
    DWORD error;
};

void PrintTo(const OpenErrorCase& c, std::ostream* out) { *out << c.name; }

// The base fixture is shared with plain TEST_F tests, so the parameter comes in through
// WithParamInterface instead of TestWithParam, which would bring in testing::Test a second time.
class OpenErrorTest : public Win32OsCallsTest, public testing::WithParamInterface<OpenErrorCase> {};

TEST_P(OpenErrorTest, ReportsTheConditionsOwnCode) {
    // Made for the two folder cases. The folder "missing" is never made, which is why its case
    // gets ERROR_PATH_NOT_FOUND and not ERROR_FILE_NOT_FOUND.
    ASSERT_TRUE(::CreateDirectoryW(win32::Utf16FromUtf8(dir_.File("folder"))->c_str(), nullptr));
    const std::string name = dir_.File(GetParam().file);
    const int fd = GetParam().forWriting ? os.OpenForWriting(name.c_str()) : os.OpenForReading(name.c_str());
    EXPECT_EQ(fd, -1);
    // The seam leaves the reason in the thread's last error, not in errno; it has to be read
    // before another Windows call can replace it.
    EXPECT_EQ(::GetLastError(), GetParam().error);
    if (fd >= 0) os.Close(fd);
}

// MissingFileForWriting shows that OpenForWriting does not create a file: a missing name is an
// error there just as it is for reading.
INSTANTIATE_TEST_SUITE_P(
    Opens, OpenErrorTest,
    testing::Values(OpenErrorCase{"MissingFile", "missing.txt", false, ERROR_FILE_NOT_FOUND},
                    OpenErrorCase{"MissingFileForWriting", "missing.txt", true, ERROR_FILE_NOT_FOUND},
                    OpenErrorCase{"MissingFolder", "missing/in.txt", false, ERROR_PATH_NOT_FOUND},
                    OpenErrorCase{"FolderForReading", "folder", false, ERROR_ACCESS_DENIED},
                    OpenErrorCase{"FolderForWriting", "folder", true, ERROR_ACCESS_DENIED},
                    OpenErrorCase{"ForbiddenCharacter", "a?b.txt", false, ERROR_INVALID_NAME}),
    [](const testing::TestParamInfo<OpenErrorCase>& info) { return std::string(info.param.name); });

TEST_F(Win32OsCallsTest, OffsetsAndSizesAreSixtyFourBitsWide) {
    const std::string name = dir_.File("large.bin");
    const int fd = os.CreateNew(name.c_str());
    ASSERT_GE(fd, 0);
    // Past 2^32 = 4,294,967,296: an offset cut to 32 bits would come out as 705,032,704 and fail
    // the comparisons below.
    constexpr std::int64_t kBeyondFourGiB = 5'000'000'000;
    // Seeking past the end is allowed and does not grow the file; the one byte written at the last
    // offset makes the size exactly 5,000,000,000.
    EXPECT_EQ(os.Seek(fd, kBeyondFourGiB - 1, SEEK_SET), kBeyondFourGiB - 1);
    EXPECT_EQ(os.Write(fd, "z", 1), 1);  // a sparse file under wine: Linux's own
    FileInformation information;
    EXPECT_EQ(os.Describe(fd, &information), 0);
    EXPECT_EQ(information.size, kBeyondFourGiB);
    EXPECT_EQ(os.Seek(fd, 0, SEEK_END), kBeyondFourGiB);
    // Marked to go while still open, so that closing the descriptor removes the large file at
    // once.
    EXPECT_EQ(os.SetDeleteOnClose(fd, true), 0);
    EXPECT_EQ(os.Close(fd), 0);
    EXPECT_FALSE(test::Exists(name));
}

TEST_F(Win32OsCallsTest, AHardLinkIsTheSameFileAndACopyIsNot) {
    const std::string name = dir_.File("a.txt");
    const std::string link = dir_.File("link.txt");
    const std::string copy = dir_.File("copy.txt");
    test::WriteBytes(name, test::ToBytes("x"));
    test::WriteBytes(copy, test::ToBytes("x"));
    test::MakeHardLink(name, link);

    FileInformation information[3];
    const std::string names[3] = {name, link, copy};
    for (int i = 0; i < 3; ++i) {
        const int fd = os.OpenForReading(names[i].c_str());
        ASSERT_GE(fd, 0);
        EXPECT_EQ(os.Describe(fd, &information[i]), 0);
        os.Close(fd);
        EXPECT_EQ(information[i].kind, FileKind::kDisk);
    }
    // A file index is unique only within its volume, so two files are the same only if both
    // numbers agree. The copy has equal bytes but an index of its own.
    EXPECT_EQ(information[0].volumeSerial, information[1].volumeSerial);
    EXPECT_EQ(information[0].fileIndex, information[1].fileIndex);
    EXPECT_NE(information[0].fileIndex, information[2].fileIndex);
}

TEST_F(Win32OsCallsTest, APipeEndsWhenItsWriterHasGoneAndIsKnownAsAPipe) {
    int pipe[2];
    // Binary mode keeps the C runtime from translating line ends. The two bytes fit in the
    // 256-byte pipe, so the write returns although nobody is reading yet.
    ASSERT_EQ(::_pipe(pipe, 256, _O_BINARY), 0);
    EXPECT_EQ(os.Write(pipe[1], "ab", 2), 2);
    // This is the only writing end. While it stayed open, the second Read below would wait for
    // more data instead of reporting the end.
    os.Close(pipe[1]);
    FileInformation information;
    EXPECT_EQ(os.Describe(pipe[0], &information), 0);
    EXPECT_EQ(information.kind, FileKind::kPipe);
    char buffer[4] = {};
    EXPECT_EQ(os.Read(pipe[0], buffer, sizeof buffer), 2);
    EXPECT_EQ(std::string(buffer, 2), "ab");
    // A pipe without a writer must read as the end of a file, 0, and not as a failure.
    EXPECT_EQ(os.Read(pipe[0], buffer, sizeof buffer), 0);
    os.Close(pipe[0]);
}

TEST_F(Win32OsCallsTest, ANewFileMarkedToGoIsKeptOnceTheMarkIsTakenBack) {
    const std::string doomed = dir_.File("doomed.tmp");
    const std::string kept = dir_.File("kept.tmp");
    for (const std::string& name : {doomed, kept}) {
        const int fd = os.CreateNew(name.c_str());
        ASSERT_GE(fd, 0);
        EXPECT_EQ(os.SetDeleteOnClose(fd, true), 0);
        EXPECT_EQ(os.Write(fd, "x", 1), 1);
        // Both files are marked to go and written alike; only this one has the mark taken back
        // before its descriptor closes, which is when the mark takes effect.
        if (name == kept) {
            EXPECT_EQ(os.SetDeleteOnClose(fd, false), 0);
        }
        os.Close(fd);
    }
    EXPECT_EQ(test::FolderEntries(dir_.path()), std::vector<std::string>{"kept.tmp"});
    // CreateNew never opens or empties an existing file, so a caller choosing a temporary name can
    // tell that it is taken.
    EXPECT_EQ(os.CreateNew(kept.c_str()), -1) << "the name is taken";
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
}

TEST_F(Win32OsCallsTest, TheFinalNameOfAFileIsItsFullNameWhateverLedToIt) {
    const std::string name = dir_.File("\xD1\x88.txt");  // Cyrillic: the name survives both conversions
    test::WriteBytes(name, test::ToBytes("x"));
    const int fd = os.OpenForReading(name.c_str());
    ASSERT_GE(fd, 0);
    std::string final;
    EXPECT_EQ(os.FinalName(fd, &final), 0);
    os.Close(fd);
    std::string expected = "\\\\?\\" + name;
    for (char& c : expected)
        if (c == '/') c = '\\';
    EXPECT_EQ(final, expected);
    std::string full;
    EXPECT_EQ(os.FullName(name.c_str(), &full), 0);
    EXPECT_EQ("\\\\?\\" + full, expected);
}

}  // namespace
}  // namespace tarvilon
