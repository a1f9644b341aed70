#include "runtime/io_error_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>

#include "runtime/exceptions.h"

namespace tarvilon {
namespace {

struct ErrorTextCase {
    int errorCode;
    const char* text;
};

void PrintTo(const ErrorTextCase& c, std::ostream* out) { *out << "errno " << c.errorCode; }

class IoErrorTextTest : public testing::TestWithParam<ErrorTextCase> {};

TEST_P(IoErrorTextTest, NamesTheCondition) {
    EXPECT_EQ(IoErrorText(GetParam().errorCode), GetParam().text);
    EInOutError error(GetParam().errorCode);
    EXPECT_EQ(error.ErrorCode(), GetParam().errorCode);
    EXPECT_EQ(error.CodeKind(), ErrorCodeKind::kErrno);
    EXPECT_EQ(error.Message(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Linux, IoErrorTextTest,
                         testing::Values(ErrorTextCase{ENOENT, "File not found"},
                                         ErrorTextCase{ENOTDIR, "Invalid filename"},
                                         ErrorTextCase{ENAMETOOLONG, "Invalid filename"},
                                         ErrorTextCase{EMFILE, "Too many open files"},
                                         ErrorTextCase{ENFILE, "Too many open files"},
                                         ErrorTextCase{EACCES, "File access denied"},
                                         ErrorTextCase{EPERM, "File access denied"},
                                         ErrorTextCase{ENOSPC, "I/O error 28"},
                                         ErrorTextCase{EAGAIN, "I/O error 11"},
                                         ErrorTextCase{EISDIR, "I/O error 21"}));

}  // namespace
}  // namespace tarvilon
