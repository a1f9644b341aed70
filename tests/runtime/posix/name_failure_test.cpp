/*
 * Hands NameFailure pairs of error code and name, over a real temporary folder, and checks the
 * code and message of the error it returns.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "runtime/system/exceptions.h"
#include "runtime/posix/name_failure.h"
#include "runtime/system/os_calls.h"
#include "tests/support/temp_dir.h"

namespace tarvilon {
namespace {

TEST(NameFailureTest, AMissingFolderOnTheWayIsPathNotFound) {
    test::TempDir dir;
    // A plain file standing where the ENOTDIR row's name needs a folder.
    test::WriteBytes(dir.File("plain"), test::ToBytes("x"));
    const struct {
        std::string name;
        // Passed in as the failed call's errno and expected back unchanged, so no row has to
        // provoke its failure: ENOSPC needs no full disk.
        int errorCode;
        const char* text;
    } cases[] = {
        {dir.File("missing.txt"), ENOENT, "File not found"},
        {"missing-in-the-current-folder.txt", ENOENT, "File not found"},
        {dir.File("missing/file.txt"), ENOENT, "Invalid filename"},
        {dir.File("missing/deeper/file.txt"), ENOENT, "Invalid filename"},
        {dir.File("plain/file.txt"), ENOTDIR, "Invalid filename"},
        {dir.path(), EISDIR, "File access denied"},
        {dir.File("missing/file.txt"), ENOSPC, "I/O error 28"},  // only ENOENT looks at the folder
    };
    for (const auto& c : cases) {
        // ENOENT alone does not settle the text: "missing.txt" lies in a folder that exists and is
        // not found, while "missing/file.txt" lacks its folder and is an invalid name.
        const EInOutError error = NameFailure(SystemOsCalls(), c.errorCode, c.name);
        EXPECT_EQ(error.ErrorCode(), c.errorCode) << c.name;
        EXPECT_EQ(error.Message(), c.text) << c.name;
    }
}

}  // namespace
}  // namespace tarvilon
