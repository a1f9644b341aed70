// Opening text streams the POSIX way: errno for each failure, devices,
// names longer than the old limit.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "runtime/system/exceptions.h"
#include "runtime/text_file.h"
#include "tests/support/system_codes.h"
#include "tests/support/temp_dir.h"
#include "tests/support/text_file_reads.h"

namespace tarvilon::test {
namespace {

class TextFileOpenTest : public testing::Test {
protected:
    TempDir dir_;
};

// Opening and writing both succeed, since one byte only waits in the buffer; the device refuses it
// when Close sends it. The stream must count as closed even though Close threw.
TEST_F(TextFileOpenTest, AFullDiskIsReportedAtClose) {
    TextFile file;
    file.Rewrite("/dev/full");
    file.Write('a');
    try {
        file.Close();
        FAIL() << "closing onto a full device must fail";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.ErrorCode(), ENOSPC);
        // 28 is the value of ENOSPC on Linux.
        EXPECT_EQ(error.Message(), "I/O error 28");
    }
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(TextFileOpenTest, OpenFailuresCarryTheirErrno) {
    // Longer than the 255 bytes common file systems allow one name.
    const std::string longComponent(300, 'n');
    // A plain file standing where plain/below.txt needs a folder makes the error ENOTDIR instead
    // of ENOENT.
    WriteBytes(dir_.File("plain"), ToBytes("x"));
    struct Case {
        std::string name;
        int errorCode;
    } cases[] = {
        {dir_.File("missing.txt"), ENOENT},
        {dir_.File("plain/below.txt"), ENOTDIR},
        {dir_.File(longComponent), ENAMETOOLONG},
        {dir_.path(), EISDIR},  // a folder is no text file
    };
    for (const Case& c : cases) {
        TextFile file;
        EXPECT_EQ(CodeOfFailure([&] { file.Reset(c.name); }), (SystemCode{c.errorCode, ErrorCodeKind::kErrno}))
            << c.name;
        EXPECT_FALSE(file.IsOpen());
    }
}

TEST_F(TextFileOpenTest, NamesLongerThanTheOldLimitWork) {
    std::string folder = dir_.path();
    // Each turn adds 61 characters and makes that folder at once, because mkdir makes one level
    // only. Every component stays short, so only the length of the whole path is put to the test.
    while (folder.size() < 400) {
        folder += "/" + std::string(60, 'd');
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    }
    const std::string name = folder + "/file.txt";
    TextFile out;
    out.Rewrite(name);
    out.Write('z');
    out.Close();
    EXPECT_EQ(ReadThroughTextFile(name, 1), ToBytes("z"));
}

}  // namespace
}  // namespace tarvilon::test
