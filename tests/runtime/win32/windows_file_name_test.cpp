#include "runtime/win32/windows_file_name.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <ostream>
#include <string>

#include "runtime/system/os_calls.h"
#include "runtime/win32/os_calls.h"
#include "runtime/win32/utf16.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::win32 {
namespace {

struct PathCase {
    const char* name;
    std::wstring fullPath;
    std::wstring extended;
};

void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }

class ExtendedLengthPathTest : public testing::TestWithParam<PathCase> {};

TEST_P(ExtendedLengthPathTest, PrefixesWhatNeedsIt) {
    EXPECT_EQ(ExtendedLengthPath(GetParam().fullPath), GetParam().extended);
}

INSTANTIATE_TEST_SUITE_P(Paths, ExtendedLengthPathTest,
                         testing::Values(PathCase{"Drive", L"C:\\a\\b.txt", L"\\\\?\\C:\\a\\b.txt"},
                                         PathCase{"Share", L"\\\\server\\share\\b.txt",
                                                  L"\\\\?\\UNC\\server\\share\\b.txt"},
                                         PathCase{"Device", L"\\\\.\\NUL", L"\\\\.\\NUL"},
                                         PathCase{"AlreadyExtended", L"\\\\?\\C:\\a", L"\\\\?\\C:\\a"}),
                         [](const testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

// Windows does not turn slashes round in the extended form, so an expected name must have
// backslashes throughout. Changing single bytes is sound in UTF-8, where the slash byte is never
// part of a longer sequence. The name must be valid UTF-8, as the result is dereferenced
// unchecked.
std::wstring Backslashed(std::string name) {
    for (char& c : name)
        if (c == '/') c = '\\';
    return *Utf16FromUtf8(name);
}

class WindowsFileNameTest : public testing::Test {
protected:
    // A name whose full path, in the test folder, is `length` characters.
    std::string NameOfFullLength(std::size_t length) const {
        // Every hundredth character after the folder is a slash, which keeps each part within the
        // limit for one name. With a folder of 50 characters and a length of 260, 210 are added,
        // the 100th and 200th of them slashes. `length` must exceed the folder's own.
        const std::string folder = dir_.path() + "/";
        std::string name = folder;
        while (name.size() < length) name += (name.size() - folder.size()) % 100 == 99 ? '/' : 'n';
        // A name ending in a slash would name a folder, so that slash becomes a letter and the
        // length stays the same.
        if (name.back() == '/') name.back() = 'n';
        return name;
    }

    test::TempDir dir_;
};

TEST_F(WindowsFileNameTest, AShortNameIsOnlyConverted) {
    EXPECT_EQ(WindowsFileName("letter.txt"), L"letter.txt");
    EXPECT_EQ(WindowsFileName("C:/a/\xD1\x88.txt"), L"C:/a/\x0448.txt");
    EXPECT_EQ(WindowsFileName("NUL"), L"NUL");
    EXPECT_EQ(WindowsFileName(""), L"");
}

TEST_F(WindowsFileNameTest, AFullPathOfMaxPathCharactersTakesTheExtendedForm) {
    // MAX_PATH counts the ending null, so 259 characters is the longest path that fits the plain
    // form.
    const std::string fits = NameOfFullLength(MAX_PATH - 1);
    EXPECT_EQ(WindowsFileName(fits), *Utf16FromUtf8(fits));
    const std::string tooLong = NameOfFullLength(MAX_PATH);
    EXPECT_EQ(WindowsFileName(tooLong), L"\\\\?\\" + Backslashed(tooLong));
}

TEST_F(WindowsFileNameTest, AShortNameInADeepFolderTakesTheExtendedForm) {
    wchar_t previous[MAX_PATH];
    ASSERT_GT(::GetCurrentDirectoryW(MAX_PATH, previous), 0u);
    ASSERT_TRUE(::SetCurrentDirectoryW(Utf16FromUtf8(dir_.path())->c_str()));
    // The full path has 300 characters; in a folder of 50 the relative name has 249, short enough
    // by itself. Only the current directory makes it too long.
    const std::string relative = NameOfFullLength(MAX_PATH + 40).substr(dir_.path().size() + 1);
    const auto name = WindowsFileName(relative);
    ::SetCurrentDirectoryW(previous);
    EXPECT_EQ(name, L"\\\\?\\" + Backslashed(dir_.path() + "/" + relative));
}

TEST_F(WindowsFileNameTest, ANameThatIsNotUtf8OrHoldsANulNamesNoFile) {
    for (const std::string& name : {std::string("\xF8\xE8\xF4\xF0.txt"), std::string("a\0b", 3)}) {
        ::SetLastError(0);
        // The last error is cleared before each call, so a code left by the previous turn cannot
        // pass for this one's.
        EXPECT_EQ(WindowsFileName(name), std::nullopt);
        EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
    }
}

// Wine opens long names in the plain form too, so the form itself is checked
// above; this shows that the form the conversion makes opens real files.
TEST_F(WindowsFileNameTest, AFileBeyondMaxPathIsWrittenAndReadBack) {
    const std::string name = NameOfFullLength(MAX_PATH + 150);
    // Its folders, made with names of the test's own.
    for (std::size_t slash = name.find('/', dir_.path().size() + 1); slash != std::string::npos;
         slash = name.find('/', slash + 1)) {
        // CreateDirectoryW makes one level at a time, so the folders are made from the outermost
        // inwards.
        ASSERT_TRUE(::CreateDirectoryW((L"\\\\?\\" + Backslashed(name.substr(0, slash))).c_str(), nullptr));
    }
    OsCalls& os = SystemOsCalls();
    const int out = os.CreateNew(name.c_str());
    ASSERT_GE(out, 0) << ::GetLastError();
    EXPECT_EQ(os.Write(out, "far", 3), 3);
    os.Close(out);
    EXPECT_EQ(test::ReadBytes(name), test::ToBytes("far"));

    const int in = os.OpenForReading(name.c_str());
    ASSERT_GE(in, 0) << ::GetLastError();
    char got[8] = {};
    // The buffer has room for eight, so a result of 3 shows that the file ends there.
    EXPECT_EQ(os.Read(in, got, sizeof got), 3);
    os.Close(in);
    EXPECT_EQ(std::string(got, 3), "far");
}

}  // namespace
}  // namespace tarvilon::win32
