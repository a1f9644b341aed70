// The command line's messages for Windows' own codes.
#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>
#include <string>

#include "cli/report/cli_failure.h"
#include "runtime/system/system_words.h"

namespace tarvilon::cli {
namespace {

// Tags the number as Windows' own: the same number read as an errno may be another condition.
CliFailure WindowsFailure(const std::string& name, int code) {
    return FileCallFailure(name, EInOutError(code, ErrorCodeKind::kWindows));
}

TEST(WindowsMessagesTest, ConditionsReadAsTheWindowsAndBareNumbersGetTheSystemsWords) {
    EXPECT_EQ(FailureMessage(WindowsFailure("in.txt", ERROR_FILE_NOT_FOUND)), "in.txt: File not found");
    EXPECT_EQ(FailureMessage(WindowsFailure("a/b.txt", ERROR_PATH_NOT_FOUND)), "a/b.txt: Invalid filename");
    EXPECT_EQ(FailureMessage(WindowsFailure("out", ERROR_ACCESS_DENIED)), "out: File access denied");
    // The system's wording isn't fixed here, so the test checks only its form: present, on one
    // line and without a final full stop, since it is set inside parentheses. The expected message
    // is then built from the same words.
    const std::optional<std::string> words = SystemWords(ERROR_SHARING_VIOLATION, ErrorCodeKind::kWindows);
    ASSERT_TRUE(words);
    EXPECT_FALSE(words->empty());
    EXPECT_EQ(words->find_first_of("\r\n"), std::string::npos) << *words;
    EXPECT_FALSE(words->ends_with('.')) << *words;
    EXPECT_EQ(FailureMessage(WindowsFailure("out", ERROR_SHARING_VIOLATION)), "out: I/O error 32 (" + *words + ")");
}

// A backslash alone calls for no quotes, a space does. The quotes close before the colon, so they
// hold the name and nothing of the message.
TEST(WindowsMessagesTest, NamesAreQuotedOnlyWhereCmdNeedsIt) {
    EXPECT_EQ(FailureMessage(WindowsFailure("nodir\\x.txt", ERROR_PATH_NOT_FOUND)), "nodir\\x.txt: Invalid filename");
    EXPECT_EQ(FailureMessage(WindowsFailure("C:\\my letters\\a.txt", ERROR_FILE_NOT_FOUND)),
              "\"C:\\my letters\\a.txt\": File not found");
}

TEST(WindowsMessagesTest, ACodeIsReadByItsKind) {
    // 32 is also EPIPE; 4 also EINTR, but as Windows' own, too many open files.
    EXPECT_NE(SystemWords(EPIPE, ErrorCodeKind::kErrno), SystemWords(ERROR_SHARING_VIOLATION, ErrorCodeKind::kWindows));
    // Both calls carry the number 4: tagged as Windows' it has a condition of its own, while as an
    // errno it falls back to the bare number with the system's words.
    EXPECT_EQ(FailureMessage(WindowsFailure("out", ERROR_TOO_MANY_OPEN_FILES)), "out: Too many open files");
    EXPECT_EQ(FailureMessage(FileCallFailure("out", EINTR)),
              "out: I/O error 4 (" + *SystemWords(EINTR, ErrorCodeKind::kErrno) + ")");
}

}  // namespace
}  // namespace tarvilon::cli
