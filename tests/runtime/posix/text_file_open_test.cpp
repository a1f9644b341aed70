// Opening text streams the POSIX way: errno for each failure, devices,
// names longer than the old limit.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "runtime/exceptions.h"
#include "runtime/text_file.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::test {
namespace {

// Runs `action` and returns the errno of the EInOutError it raised, or 0.
template <typename Action>
int ErrorCodeOf(Action action) {
    try {
        action();
    } catch (const EInOutError& error) {
        return error.ErrorCode();
    }
    return 0;
}

class TextFileOpenTest : public testing::Test {
protected:
    Bytes ReadAll(const std::string& name, int reads) {
        TextFile file;
        file.Reset(name);
        Bytes got;
        for (int i = 0; i < reads; ++i) got.push_back(file.Read());
        file.Close();
        return got;
    }

    TempDir dir_;
};

TEST_F(TextFileOpenTest, AFullDiskIsReportedAtClose) {
    TextFile file;
    file.Rewrite("/dev/full");
    file.Write('a');
    try {
        file.Close();
        FAIL() << "closing onto a full device must fail";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.ErrorCode(), ENOSPC);
        EXPECT_EQ(error.Message(), "I/O error 28");
    }
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(TextFileOpenTest, OpenFailuresCarryTheirErrno) {
    const std::string longComponent(300, 'n');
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
        EXPECT_EQ(ErrorCodeOf([&] { file.Reset(c.name); }), c.errorCode) << c.name;
        EXPECT_FALSE(file.IsOpen());
    }
}

TEST_F(TextFileOpenTest, NamesLongerThanTheOldLimitWork) {
    std::string folder = dir_.path();
    while (folder.size() < 400) {
        folder += "/" + std::string(60, 'd');
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    }
    const std::string name = folder + "/file.txt";
    TextFile out;
    out.Rewrite(name);
    out.Write('z');
    out.Close();
    EXPECT_EQ(ReadAll(name, 1), ToBytes("z"));
}

}  // namespace
}  // namespace tarvilon::test
