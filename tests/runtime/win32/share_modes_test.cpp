// Two opens of one file at once, as the program's streams make them: the
// second is allowed or refused with the sharing violation, and a refused
// writer has cut nothing.
#include <gtest/gtest.h>
#include <windows.h>

#include <ostream>
#include <string>

#include "runtime/win32/utf16.h"
#include "runtime/win32/windows_files.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::win32 {
namespace {

using test::Bytes;

enum class Open { kReader, kWriter };

HANDLE OpenAs(Open how, const std::string& name) {
    return how == Open::kReader ? OpenFileForReading(name) : CreateFileForWriting(name);
}

struct ShareCase {
    const char* name;
    Open first;
    Open second;
    bool secondThroughHardLink;
    DWORD secondError;  // 0: the second open succeeds
};

void PrintTo(const ShareCase& c, std::ostream* out) { *out << c.name; }

class ShareModesTest : public testing::TestWithParam<ShareCase> {
protected:
    test::TempDir dir_;
};

TEST_P(ShareModesTest, SecondOpenIsAllowedOrRefusedWithTheFileIntact) {
    const ShareCase& c = GetParam();
    const std::string name = dir_.File("text.txt");
    const Bytes contents = test::ToBytes("a file someone has open\r\n");
    test::WriteBytes(name, contents);
    std::string secondName = name;
    if (c.secondThroughHardLink) {
        secondName = dir_.File("link.txt");
        ASSERT_TRUE(::CreateHardLinkW(Utf16FromUtf8(secondName)->c_str(), Utf16FromUtf8(name)->c_str(), nullptr));
    }

    HANDLE first = OpenAs(c.first, name);
    ASSERT_NE(first, INVALID_HANDLE_VALUE) << ::GetLastError();
    const Bytes whileFirstOpen = test::ReadBytes(name);
    HANDLE second = OpenAs(c.second, secondName);
    const DWORD secondError = second == INVALID_HANDLE_VALUE ? ::GetLastError() : 0;
    if (second != INVALID_HANDLE_VALUE) ::CloseHandle(second);
    ::CloseHandle(first);

    EXPECT_EQ(secondError, c.secondError);
    // A reader leaves every byte; a writer cuts the file when it opens, and
    // a writer refused after it changes nothing.
    const Bytes expected = c.first == Open::kReader ? contents : Bytes{};
    EXPECT_EQ(whileFirstOpen, expected);
    EXPECT_EQ(test::ReadBytes(name), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, ShareModesTest,
    testing::Values(ShareCase{"TwoReaders", Open::kReader, Open::kReader, false, 0},
                    ShareCase{"ReaderThenWriter", Open::kReader, Open::kWriter, false, ERROR_SHARING_VIOLATION},
                    ShareCase{"ReaderThenWriterThroughAHardLink", Open::kReader, Open::kWriter, true,
                              ERROR_SHARING_VIOLATION},
                    ShareCase{"WriterThenReader", Open::kWriter, Open::kReader, false, ERROR_SHARING_VIOLATION},
                    ShareCase{"WriterThenWriter", Open::kWriter, Open::kWriter, false, ERROR_SHARING_VIOLATION}),
    [](const testing::TestParamInfo<ShareCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvilon::win32
