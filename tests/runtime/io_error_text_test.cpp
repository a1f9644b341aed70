/*
 * Runs a table of errno values through two routes that must agree: the free functions ConditionOf
 * and IoErrorText, and an EInOutError built from the same number. Each row becomes its own test,
 * so one wrong mapping doesn't hide the others.
 */
#include "runtime/system/io_error_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <string>

#include "runtime/system/exceptions.h"

namespace tarvilon {
namespace {

struct ErrorTextCase {
    int errorCode;
    IoCondition condition;
    const char* text;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the struct's namespace;
// without it a failing case is shown as raw bytes. ENOENT prints as "errno 2".
void PrintTo(const ErrorTextCase& c, std::ostream* out) { *out << "errno " << c.errorCode; }

class IoErrorTextTest : public testing::TestWithParam<ErrorTextCase> {};

// The condition errno alone tells, and its text.
TEST_P(IoErrorTextTest, NamesTheCondition) {
    const ErrorTextCase& c = GetParam();
    EXPECT_EQ(ConditionOf(c.errorCode), c.condition);
    EXPECT_EQ(IoErrorText(c.errorCode), c.text);
    // Built from the number alone and not thrown; the kind must then come out as kErrno.
    EInOutError error(c.errorCode);
    EXPECT_EQ(error.ErrorCode(), c.errorCode);
    EXPECT_EQ(error.CodeKind(), ErrorCodeKind::kErrno);
    EXPECT_EQ(error.Condition(), c.condition);
    EXPECT_EQ(error.Message(), c.text);
}

// The kOther rows spell out Linux's numbers, ENOSPC as 28 and EAGAIN as 11, so those texts hold
// only where errno is numbered so. Tests are named by position, so a row inserted in the middle
// renames those after it.
INSTANTIATE_TEST_SUITE_P(Linux, IoErrorTextTest,
                         testing::Values(ErrorTextCase{ENOENT, IoCondition::kFileNotFound, "File not found"},
                                         ErrorTextCase{ENOTDIR, IoCondition::kPathNotFound, "Invalid filename"},
                                         ErrorTextCase{ENAMETOOLONG, IoCondition::kPathNotFound, "Invalid filename"},
                                         ErrorTextCase{EMFILE, IoCondition::kTooManyOpenFiles, "Too many open files"},
                                         ErrorTextCase{ENFILE, IoCondition::kTooManyOpenFiles, "Too many open files"},
                                         ErrorTextCase{EACCES, IoCondition::kAccessDenied, "File access denied"},
                                         ErrorTextCase{EPERM, IoCondition::kAccessDenied, "File access denied"},
                                         ErrorTextCase{EISDIR, IoCondition::kAccessDenied,
                                                       "File access denied"},  // a folder as a file
                                         ErrorTextCase{ENOSPC, IoCondition::kOther, "I/O error 28"},
                                         ErrorTextCase{EAGAIN, IoCondition::kOther, "I/O error 11"}));

// "No such file" is two conditions, told apart by the folder: see
// name_failure_test.cpp.

}  // namespace
}  // namespace tarvilon
