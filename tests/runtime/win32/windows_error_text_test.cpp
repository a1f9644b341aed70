// The texts of Windows' own codes, and that a code is read by its kind.
#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>
#include <ostream>
#include <string>

#include "runtime/exceptions.h"
#include "runtime/io_error_text.h"

namespace tarvilon {
namespace {

// The collisions the kind is there for.
static_assert(EINTR == ERROR_TOO_MANY_OPEN_FILES);
static_assert(EACCES == ERROR_INVALID_DATA);

struct KindTextCase {
    const char* name;
    int errorCode;
    ErrorCodeKind kind;
    std::string text;
};

void PrintTo(const KindTextCase& c, std::ostream* out) { *out << c.name; }

class WindowsErrorTextTest : public testing::TestWithParam<KindTextCase> {};

TEST_P(WindowsErrorTextTest, NamesTheConditionOfTheCodeOfItsKind) {
    const KindTextCase& c = GetParam();
    EXPECT_EQ(IoErrorText(c.errorCode, c.kind), c.text);
    const EInOutError error(c.errorCode, c.kind);
    EXPECT_EQ(error.ErrorCode(), c.errorCode);
    EXPECT_EQ(error.CodeKind(), c.kind);
    EXPECT_EQ(error.Message(), c.text);
}

constexpr ErrorCodeKind kWindows = ErrorCodeKind::kWindows;
constexpr ErrorCodeKind kErrno = ErrorCodeKind::kErrno;

INSTANTIATE_TEST_SUITE_P(
    Windows, WindowsErrorTextTest,
    testing::Values(
        KindTextCase{"FileNotFound", ERROR_FILE_NOT_FOUND, kWindows, "File not found"},
        KindTextCase{"PathNotFound", ERROR_PATH_NOT_FOUND, kWindows, "Invalid filename"},
        KindTextCase{"InvalidDrive", ERROR_INVALID_DRIVE, kWindows, "Invalid filename"},
        KindTextCase{"InvalidName", ERROR_INVALID_NAME, kWindows, "Invalid filename"},
        KindTextCase{"BadPathname", ERROR_BAD_PATHNAME, kWindows, "Invalid filename"},
        KindTextCase{"FilenameTooLong", ERROR_FILENAME_EXCED_RANGE, kWindows, "Invalid filename"},
        KindTextCase{"DirectoryNameInvalid", ERROR_DIRECTORY, kWindows, "Invalid filename"},
        KindTextCase{"TooManyOpenFiles", ERROR_TOO_MANY_OPEN_FILES, kWindows, "Too many open files"},
        KindTextCase{"AccessDenied", ERROR_ACCESS_DENIED, kWindows, "File access denied"},
        KindTextCase{"SharingViolation", ERROR_SHARING_VIOLATION, kWindows, "I/O error 32"},
        KindTextCase{"LockViolation", ERROR_LOCK_VIOLATION, kWindows, "I/O error 33"},
        KindTextCase{"DiskFull", ERROR_DISK_FULL, kWindows, "I/O error 112"},
        // The same numbers as errno mean something else.
        KindTextCase{"ErrnoInterrupted", EINTR, kErrno, "I/O error " + std::to_string(EINTR)},
        KindTextCase{"InvalidData", ERROR_INVALID_DATA, kWindows, "I/O error " + std::to_string(ERROR_INVALID_DATA)},
        KindTextCase{"ErrnoAccessDenied", EACCES, kErrno, "File access denied"},
        KindTextCase{"ErrnoNotFound", ENOENT, kErrno, "File not found"}),
    [](const testing::TestParamInfo<KindTextCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvilon
