// Opening text streams the Windows way: each failure with the system's own
// code and the table's text, devices, names beyond MAX_PATH.
#include <gtest/gtest.h>
#include <windows.h>

#include <ostream>
#include <string>

#include "runtime/system/exceptions.h"
#include "runtime/text_file.h"
#include "runtime/win32/utf16.h"
#include "tests/support/system_codes.h"
#include "tests/support/temp_dir.h"
#include "tests/support/win32/under_wine.h"

namespace tarvilon::test {
namespace {

// One failing open: `file` is joined to the test folder, `forWriting` picks Rewrite over Reset,
// and the last two fields before the flag are what the exception must carry.
struct OpenCase {
    const char* name;
    const char* file;  // in a folder that holds "folder", "plain" and the read-only "kept"
    bool forWriting;
    int errorCode;
    const char* text;
    bool readOnly = false;  // wine as root lets root write it
};

void PrintTo(const OpenCase& c, std::ostream* out) { *out << c.name; }

class TextFileOpenTest : public testing::TestWithParam<OpenCase> {
protected:
    TempDir dir_;
};

TEST_P(TextFileOpenTest, FailsWithTheSystemsCodeAndTheTablesText) {
    const OpenCase& c = GetParam();
    // The skip returns before anything is put in the folder, so a skipped case leaves no read-only
    // file behind.
    if (c.readOnly && UnderWine()) GTEST_SKIP() << "wine leaves the read-only check to Linux";
    ASSERT_TRUE(::CreateDirectoryW(win32::Utf16FromUtf8(dir_.File("folder"))->c_str(), nullptr));
    WriteBytes(dir_.File("plain"), ToBytes("x"));
    WriteBytes(dir_.File("kept"), ToBytes("kept"));
    ASSERT_TRUE(::SetFileAttributesW(win32::Utf16FromUtf8(dir_.File("kept"))->c_str(), FILE_ATTRIBUTE_READONLY));

    TextFile file;
    try {
        if (c.forWriting) {
            file.Rewrite(dir_.File(c.file));
        } else {
            file.Reset(dir_.File(c.file));
        }
        // FAIL returns from the test body, so the checks below run only after an EInOutError was
        // caught.
        FAIL() << "the open must fail";
    } catch (const EInOutError& error) {
        // The kind is compared along with the number because the two sets of codes overlap: 5 is
        // ERROR_ACCESS_DENIED for Windows but EIO as an errno.
        EXPECT_EQ(CodeOf(error), (SystemCode{c.errorCode, ErrorCodeKind::kWindows}));
        EXPECT_EQ(error.Message(), c.text);
    }
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(ReadBytes(dir_.File("kept")), ToBytes("kept"));
    // The comparison is exact and in order, so a file left behind by a failed Rewrite would show
    // as an extra entry.
    EXPECT_EQ(FolderEntries(dir_.path()), (std::vector<std::string>{"folder", "kept", "plain"}));
    ::SetFileAttributesW(win32::Utf16FromUtf8(dir_.File("kept"))->c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A missing last part gives ERROR_FILE_NOT_FOUND, while a missing or unusable folder before it
// gives ERROR_PATH_NOT_FOUND. The name that is not UTF-8 has no UTF-16 form to open, and it fails
// with the same code as a forbidden character.
INSTANTIATE_TEST_SUITE_P(
    Opens, TextFileOpenTest,
    testing::Values(OpenCase{"MissingFile", "missing.txt", false, ERROR_FILE_NOT_FOUND, "File not found"},
                    OpenCase{"MissingFolder", "missing/in.txt", false, ERROR_PATH_NOT_FOUND, "Invalid filename"},
                    OpenCase{"FileAsFolder", "plain/in.txt", false, ERROR_PATH_NOT_FOUND, "Invalid filename"},
                    OpenCase{"Folder", "folder", false, ERROR_ACCESS_DENIED, "File access denied"},
                    OpenCase{"ForbiddenCharacter", "a?b.txt", false, ERROR_INVALID_NAME, "Invalid filename"},
                    OpenCase{"NotUtf8", "\xF8\xE8\xF4\xF0.txt", false, ERROR_INVALID_NAME, "Invalid filename"},
                    OpenCase{"OutputInAMissingFolder", "missing/out.txt", true, ERROR_PATH_NOT_FOUND,
                             "Invalid filename"},
                    OpenCase{"OutputOverAFolder", "folder", true, ERROR_ACCESS_DENIED, "File access denied"},
                    OpenCase{"OutputOverAReadOnlyFile", "kept", true, ERROR_ACCESS_DENIED, "File access denied", true}),
    [](const testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

TEST(TextFileDeviceTest, ADeviceIsWrittenAsItIsAndNothingIsMadeBesideIt) {
    TempDir dir;
    wchar_t previous[MAX_PATH];
    ASSERT_GT(::GetCurrentDirectoryW(MAX_PATH, previous), 0u);
    // With the test folder current, a real file made under the bare name NUL, or any file made
    // beside it, would land where FolderEntries looks.
    ASSERT_TRUE(::SetCurrentDirectoryW(win32::Utf16FromUtf8(dir.path())->c_str()));
    TextFile file;
    // EXPECT_NO_THROW catches an exception and goes on, so the current directory is put back even
    // when a write fails. It must be put back before `dir` is destroyed, as Windows does not
    // remove a process's current directory.
    EXPECT_NO_THROW({
        file.Rewrite("NUL");
        for (int i = 0; i < 300; ++i) file.Write('x');
        file.Close();
    });
    const std::vector<std::string> left = FolderEntries(dir.path());
    ::SetCurrentDirectoryW(previous);
    EXPECT_TRUE(left.empty());
}

TEST(TextFileLongNameTest, NamesBeyondMaxPathAreWrittenReplacedAndRead) {
    TempDir dir;
    std::string folder = dir.path();
    // Each turn adds 61 characters until the path has at least 360. From a folder path of 40
    // characters that takes six turns and ends at 406. Every level needs the prefix once the plain
    // form is too long, and the prefixed form does not turn slashes round, hence the backslash.
    while (folder.size() < MAX_PATH + 100) {
        folder += "\\" + std::string(60, 'd');
        ASSERT_TRUE(::CreateDirectoryW((L"\\\\?\\" + *win32::Utf16FromUtf8(folder)).c_str(), nullptr));
    }
    const std::string name = folder + "\\file.txt";
    // The second turn opens a name that already exists, so the text read back tells replacing from
    // appending, which would give "firstsecond".
    for (const char* text : {"first", "second"}) {
        TextFile out;
        out.Rewrite(name);
        for (const char* c = text; *c; ++c) out.Write(static_cast<unsigned char>(*c));
        out.Close();
    }
    TextFile in;
    in.Reset(name);
    std::string got;
    while (!in.Eof()) got += static_cast<char>(in.Read());
    in.Close();
    EXPECT_EQ(got, "second");
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"file.txt"});
}

}  // namespace
}  // namespace tarvilon::test
