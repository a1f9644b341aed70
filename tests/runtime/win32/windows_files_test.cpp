/*
 * Checks the layer over Windows file handles: opening for reading and writing, setting a length,
 * telling files apart, and reading and writing with a byte count. A failed open yields
 * INVALID_HANDLE_VALUE with the reason in the last error, while the other calls return whether
 * they succeeded. The handles are raw, so the tests close them themselves.
 */
#include "runtime/win32/windows_files.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "runtime/win32/utf16.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::win32 {
namespace {

class WindowsFilesTest : public testing::Test {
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

// WithParamInterface adds the parameter without a second testing::Test base, which TestWithParam
// would bring beside the fixture's.
class OpenErrorTest : public WindowsFilesTest, public testing::WithParamInterface<OpenErrorCase> {};

TEST_P(OpenErrorTest, ReportsTheConditionsOwnCode) {
    ASSERT_TRUE(::CreateDirectoryW(Utf16FromUtf8(dir_.File("folder"))->c_str(), nullptr));
    const std::string name = dir_.File(GetParam().file);
    HANDLE file = GetParam().forWriting ? CreateFileForWriting(name) : OpenFileForReading(name);
    EXPECT_EQ(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(::GetLastError(), GetParam().error);
    if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
}

// A folder is refused with ERROR_ACCESS_DENIED in both directions, and a missing last part is told
// from a missing folder before it.
INSTANTIATE_TEST_SUITE_P(
    Opens, OpenErrorTest,
    testing::Values(OpenErrorCase{"MissingFile", "missing.txt", false, ERROR_FILE_NOT_FOUND},
                    OpenErrorCase{"MissingFolder", "missing/in.txt", false, ERROR_PATH_NOT_FOUND},
                    OpenErrorCase{"MissingFolderForWriting", "missing/out.txt", true, ERROR_PATH_NOT_FOUND},
                    OpenErrorCase{"FolderForReading", "folder", false, ERROR_ACCESS_DENIED},
                    OpenErrorCase{"FolderForWriting", "folder", true, ERROR_ACCESS_DENIED},
                    OpenErrorCase{"ForbiddenCharacter", "a?b.txt", true, ERROR_INVALID_NAME}),
    [](const testing::TestParamInfo<OpenErrorCase>& info) { return std::string(info.param.name); });

TEST_F(WindowsFilesTest, TheLengthIsSixtyFourBitsWide) {
    const std::string name = dir_.File("large.bin");
    HANDLE file = CreateFileForWriting(name);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // Cut to 32 bits this would be 705,032,704, so a lost upper half shows up in the size.
    constexpr std::int64_t kBeyondFourGiB = 5'000'000'000;
    EXPECT_TRUE(SetFileLength(file, kBeyondFourGiB));
    LARGE_INTEGER size{};
    EXPECT_TRUE(::GetFileSizeEx(file, &size));
    EXPECT_EQ(size.QuadPart, kBeyondFourGiB);
    ::CloseHandle(file);
}

TEST_F(WindowsFilesTest, AHardLinkIsTheSameFileAndACopyIsNot) {
    const std::string name = dir_.File("a.txt");
    const std::string link = dir_.File("link.txt");
    const std::string copy = dir_.File("copy.txt");
    test::WriteBytes(name, test::ToBytes("x"));
    // The copy holds the same byte, so a comparison by contents would wrongly take it for the same
    // file.
    test::WriteBytes(copy, test::ToBytes("x"));
    ASSERT_TRUE(::CreateHardLinkW(Utf16FromUtf8(link)->c_str(), Utf16FromUtf8(name)->c_str(), nullptr));

    FileIdentity identities[3];
    const std::string names[3] = {name, link, copy};
    for (int i = 0; i < 3; ++i) {
        HANDLE file = OpenFileForReading(names[i]);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        EXPECT_TRUE(IdentifyFile(file, identities[i]));
        ::CloseHandle(file);
    }
    EXPECT_EQ(identities[0], identities[1]);
    EXPECT_NE(identities[0], identities[2]);
}

TEST_F(WindowsFilesTest, APipeEndsWhenItsWriterHasGone) {
    HANDLE reader = nullptr;
    HANDLE writer = nullptr;
    ASSERT_TRUE(::CreatePipe(&reader, &writer, nullptr, 0));
    std::size_t count = 0;
    EXPECT_TRUE(WriteToFile(writer, "ab", 2, count));
    ::CloseHandle(writer);
    char buffer[4] = {};
    // The two bytes written outlive the writer's handle, and asking for four returns what is
    // there.
    EXPECT_TRUE(ReadFromFile(reader, buffer, sizeof buffer, count));
    EXPECT_EQ(std::string(buffer, count), "ab");
    // With the pipe drained and no writer left, ReadFile itself fails with ERROR_BROKEN_PIPE; here
    // that has to look like an end of file, true with a count of 0.
    EXPECT_TRUE(ReadFromFile(reader, buffer, sizeof buffer, count));
    EXPECT_EQ(count, 0u);
    ::CloseHandle(reader);
}

}  // namespace
}  // namespace tarvilon::win32
