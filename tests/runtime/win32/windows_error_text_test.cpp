// The conditions of Windows' own codes and their texts, and that a code is
// read by its kind.
#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>
#include <ostream>
#include <string>

#include "runtime/system/exceptions.h"
#include "runtime/system/io_error_text.h"

namespace tarvilon {
namespace {

// The collisions the kind is there for.
static_assert(EINTR == ERROR_TOO_MANY_OPEN_FILES);
// Both are 13, so a lookup that ignored the kind would report invalid data as "File access
// denied".
static_assert(EACCES == ERROR_INVALID_DATA);

// The code and its kind are the input; the condition and the text are what must come of them. The
// text is a std::string because some rows build it with std::to_string.
struct KindCase {
    const char* name;
    int errorCode;
    ErrorCodeKind kind;
    IoCondition condition;
    std::string text;
};

void PrintTo(const KindCase& c, std::ostream* out) { *out << c.name; }

class WindowsErrorTextTest : public testing::TestWithParam<KindCase> {};

// The condition is asked for twice, from ConditionOf directly and through the exception, so the
// two cannot drift apart. The exception must also give back the code and the kind unchanged.
TEST_P(WindowsErrorTextTest, NamesTheConditionOfTheCodeOfItsKind) {
    const KindCase& c = GetParam();
    EXPECT_EQ(ConditionOf(c.errorCode, c.kind), c.condition);
    const EInOutError error(c.errorCode, c.kind);
    EXPECT_EQ(error.ErrorCode(), c.errorCode);
    EXPECT_EQ(error.CodeKind(), c.kind);
    EXPECT_EQ(error.Condition(), c.condition);
    EXPECT_EQ(error.Message(), c.text);
}

constexpr ErrorCodeKind kWindows = ErrorCodeKind::kWindows;
constexpr ErrorCodeKind kErrno = ErrorCodeKind::kErrno;
using enum IoCondition;

// Several Windows codes share kPathNotFound and its one text. A code in kOther keeps its number in
// the text, as 32 does in "I/O error 32", so the user can still tell such failures apart. The rows
// for 4 and 13 appear under both kinds with different conditions, which is what proves the kind is
// used. ENOENT and ERROR_FILE_NOT_FOUND are both 2 and mean the same, so that pair alone would not
// show a mix-up.
INSTANTIATE_TEST_SUITE_P(
    Windows, WindowsErrorTextTest,
    testing::Values(
        KindCase{"FileNotFound", ERROR_FILE_NOT_FOUND, kWindows, kFileNotFound, "File not found"},
        KindCase{"PathNotFound", ERROR_PATH_NOT_FOUND, kWindows, kPathNotFound, "Invalid filename"},
        KindCase{"InvalidDrive", ERROR_INVALID_DRIVE, kWindows, kPathNotFound, "Invalid filename"},
        KindCase{"InvalidName", ERROR_INVALID_NAME, kWindows, kPathNotFound, "Invalid filename"},
        KindCase{"BadPathname", ERROR_BAD_PATHNAME, kWindows, kPathNotFound, "Invalid filename"},
        KindCase{"FilenameTooLong", ERROR_FILENAME_EXCED_RANGE, kWindows, kPathNotFound, "Invalid filename"},
        KindCase{"DirectoryNameInvalid", ERROR_DIRECTORY, kWindows, kPathNotFound, "Invalid filename"},
        KindCase{"TooManyOpenFiles", ERROR_TOO_MANY_OPEN_FILES, kWindows, kTooManyOpenFiles, "Too many open files"},
        KindCase{"AccessDenied", ERROR_ACCESS_DENIED, kWindows, kAccessDenied, "File access denied"},
        KindCase{"SharingViolation", ERROR_SHARING_VIOLATION, kWindows, kOther, "I/O error 32"},
        KindCase{"LockViolation", ERROR_LOCK_VIOLATION, kWindows, kOther, "I/O error 33"},
        KindCase{"DiskFull", ERROR_DISK_FULL, kWindows, kOther, "I/O error 112"},
        // The same numbers as errno mean something else.
        KindCase{"ErrnoInterrupted", EINTR, kErrno, kOther, "I/O error " + std::to_string(EINTR)},
        KindCase{"InvalidData", ERROR_INVALID_DATA, kWindows, kOther,
                 "I/O error " + std::to_string(ERROR_INVALID_DATA)},
        KindCase{"ErrnoAccessDenied", EACCES, kErrno, kAccessDenied, "File access denied"},
        KindCase{"ErrnoNotFound", ENOENT, kErrno, kFileNotFound, "File not found"}),
    [](const testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvilon
