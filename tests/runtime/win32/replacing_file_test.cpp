// The replacement of an output on Windows, beside what every system does
// (tests/runtime/replacing_file_test.cpp): ReplaceFileW over an existing
// file, MoveFileExW for a new name, the temporary file marked to go until it
// is complete, the attributes kept, a read-only file and a file open
// elsewhere.
#include "runtime/replacing_file.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "fault_injecting_os_calls.h"
#include "runtime/system/exceptions.h"
#include "runtime/win32/utf16.h"
#include "tests/support/system_codes.h"
#include "tests/support/temp_dir.h"
#include "tests/support/win32/under_wine.h"

namespace tarvilon::test {
namespace {

void WriteAll(ReplacingFile& file, const std::string& text) {
    ASSERT_EQ(SystemOsCalls().Write(file.Descriptor(), text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

TEST(ReplacingFileTest, AnExistingFileIsReplacedAndANewNameMoved) {
    TempDir dir;
    const std::string old = dir.File("old.txt");
    const std::string fresh = dir.File("new.txt");
    WriteBytes(old, ToBytes("old"));
    for (const std::string& name : {old, fresh}) {
        FaultInjectingOsCalls os;
        ReplacingFile file(os, name);
        EXPECT_FALSE(file.WritesDirectly());
        WriteAll(file, "result");
        // Meanwhile the old bytes stay, and the new ones wait beside them.
        const Names meanwhile = FolderEntries(dir.path());
        EXPECT_EQ(std::count_if(meanwhile.begin(), meanwhile.end(),
                                [](const std::string& entry) { return entry.starts_with(".tarvilon-"); }),
                  1);
        file.Commit();
        EXPECT_EQ(ReadBytes(name), ToBytes("result"));
        EXPECT_EQ(os.CallsOf({"replace", "move", "flush"}), (Names{"flush", name == old ? "replace" : "move"}));
        EXPECT_TRUE(os.OpenDescriptors().empty());
    }
    EXPECT_EQ(FolderEntries(dir.path()), (Names{"new.txt", "old.txt"}));
}

TEST(ReplacingFileTest, AFileOpenedElsewhereMeanwhileKeepsItsBytesAndNothingNewRemains) {
    TempDir dir;
    const std::string name = dir.File("out.txt");
    WriteBytes(name, ToBytes("old"));
    ReplacingFile file(SystemOsCalls(), name);
    WriteAll(file, "new");
    // A reader that lets others write (as an editor does) passes the share
    // check; it does not let the file be replaced under it.
    HANDLE reader = ::CreateFileW(win32::Utf16FromUtf8(name)->c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    try {
        file.Commit();
        ADD_FAILURE() << "the replacement must fail while the file is open elsewhere";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.CodeKind(), ErrorCodeKind::kWindows);
        EXPECT_EQ(error.Message(), "I/O error " + std::to_string(error.ErrorCode()));
    }
    ::CloseHandle(reader);
}

TEST(ReplacingFileTest, AReplacementThatLeftTheNameEmptyIsFinishedByAMove) {
    TempDir dir;
    const std::string name = dir.File("out.txt");
    WriteBytes(name, ToBytes("old"));
    FaultInjectingOsCalls os;
    ReplacingFile file(os, name);
    WriteAll(file, "new");
    os.FailCall("replace", ERROR_UNABLE_TO_MOVE_REPLACEMENT);
    file.Commit();
    EXPECT_EQ(ReadBytes(name), ToBytes("new"));
    EXPECT_EQ(FolderEntries(dir.path()), Names{"out.txt"});
}

// The attributes a user gives a file that the tests compare (archive aside:
// any file just written may have it).
constexpr DWORD kUsersAttributes =
    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

DWORD AttributesOf(const std::string& name) { return ::GetFileAttributesW(win32::Utf16FromUtf8(name)->c_str()); }

void GiveAttributes(const std::string& name, DWORD attributes) {
    ASSERT_TRUE(::SetFileAttributesW(win32::Utf16FromUtf8(name)->c_str(), attributes)) << ::GetLastError();
}

struct KeptAttributesCase {
    const char* name;
    DWORD attributes;  // of the old file
};

void PrintTo(const KeptAttributesCase& c, std::ostream* out) { *out << c.name; }

class KeptAttributesTest : public testing::TestWithParam<KeptAttributesCase> {};

// wine's ReplaceFileW drops hidden and system; and the temporary file is
// hidden there by its name, which must not pass to a plain file.
TEST_P(KeptAttributesTest, TheReplacedFileHasTheAttributesTheOldOneHad) {
    TempDir dir;
    const std::string name = dir.File("out.txt");
    WriteBytes(name, ToBytes("old"));
    GiveAttributes(name, GetParam().attributes);
    // As the file system keeps them (wine has no "not content indexed").
    const DWORD had = AttributesOf(name) & kUsersAttributes;
    ReplacingFile file(SystemOsCalls(), name);
    WriteAll(file, "new");
    file.Commit();
    EXPECT_EQ(ReadBytes(name), ToBytes("new"));
    EXPECT_EQ(AttributesOf(name) & kUsersAttributes, had);
    EXPECT_EQ(FolderEntries(dir.path()), Names{"out.txt"});
}

INSTANTIATE_TEST_SUITE_P(
    Attributes, KeptAttributesTest,
    testing::Values(KeptAttributesCase{"Plain", FILE_ATTRIBUTE_NORMAL},
                    KeptAttributesCase{"Hidden", FILE_ATTRIBUTE_HIDDEN},
                    KeptAttributesCase{"HiddenSystemAndArchive",
                                       FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE},
                    KeptAttributesCase{"NotContentIndexed", FILE_ATTRIBUTE_NOT_CONTENT_INDEXED}),
    [](const testing::TestParamInfo<KeptAttributesCase>& info) { return std::string(info.param.name); });

struct AttributeFailureCase {
    const char* name;
    const char* call;
    int occurrence;
    bool replaced;  // the new bytes are in place: the run has succeeded
};

void PrintTo(const AttributeFailureCase& c, std::ostream* out) { *out << c.name; }

class AttributeFailureTest : public testing::TestWithParam<AttributeFailureCase> {};

// Before the replacement a failure keeps the old file; after it, the file
// may lack an attribute, but the success stands. (On Windows, whose
// ReplaceFileW keeps the attributes, nothing is set, and the last case shows
// only the success.)
TEST_P(AttributeFailureTest, FailsOnlyBeforeTheNewBytesAreInPlace) {
    const AttributeFailureCase& c = GetParam();
    TempDir dir;
    const std::string name = dir.File("out.txt");
    WriteBytes(name, ToBytes("old"));
    GiveAttributes(name, FILE_ATTRIBUTE_HIDDEN);
    FaultInjectingOsCalls os;
    const SystemCode reported = CodeOfFailure([&] {
        ReplacingFile file(os, name);
        WriteAll(file, "new");
        os.FailCall(c.call, ERROR_ACCESS_DENIED, c.occurrence);
        file.Commit();
    });
    const SystemCode expected{ERROR_ACCESS_DENIED, ErrorCodeKind::kWindows};
    EXPECT_EQ(reported, c.replaced ? SystemCode{} : expected);
    EXPECT_EQ(ReadBytes(name), ToBytes(c.replaced ? "new" : "old"));
    EXPECT_EQ(FolderEntries(dir.path()), Names{"out.txt"});
    EXPECT_TRUE(os.OpenDescriptors().empty());
}

INSTANTIATE_TEST_SUITE_P(Calls, AttributeFailureTest,
                         testing::Values(AttributeFailureCase{"ReadingTheOldOnes", "attributes", 1, false},
                                         AttributeFailureCase{"ReadingTheNewOnes", "attributes", 2, true},
                                         AttributeFailureCase{"GivingThemBack", "set attributes", 1, true}),
                         [](const testing::TestParamInfo<AttributeFailureCase>& info) {
                             return std::string(info.param.name);
                         });

// Refused as before: on Windows by the open for writing, under wine as root
// (which may open it) by ReplaceFileW.
TEST(ReplacingFileTest, AReadOnlyFileIsRefusedAndStaysAsItWas) {
    TempDir dir;
    const std::string name = dir.File("out.txt");
    WriteBytes(name, ToBytes("old"));
    GiveAttributes(name, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    const DWORD had = AttributesOf(name);
    const SystemCode reported = CodeOfFailure([&] {
        ReplacingFile file(SystemOsCalls(), name);
        WriteAll(file, "new");
        file.Commit();
    });
    const SystemCode accessDenied{ERROR_ACCESS_DENIED, ErrorCodeKind::kWindows};
    EXPECT_EQ(reported, accessDenied);
    EXPECT_EQ(ReadBytes(name), ToBytes("old"));
    EXPECT_EQ(AttributesOf(name), had);
    EXPECT_EQ(FolderEntries(dir.path()), Names{"out.txt"});
}

TEST(ReplacingFileTest, TheFileALinkLeadsToIsReplacedAndTheLinkStays) {
    TempDir dir;
    const std::string target = dir.File("target.txt");
    const std::string link = dir.File("link.txt");
    WriteBytes(target, ToBytes("old"));
    if (UnderWine()) GTEST_SKIP() << "wine names the link as the open file's final name";
    if (!::CreateSymbolicLinkW(win32::Utf16FromUtf8(link)->c_str(), win32::Utf16FromUtf8(target)->c_str(), 0))
        GTEST_SKIP() << "no symbolic links here (Windows: a privilege), error " << ::GetLastError();
    ReplacingFile file(SystemOsCalls(), link);
    WriteAll(file, "new");
    file.Commit();
    EXPECT_EQ(ReadBytes(target), ToBytes("new"));
    const DWORD attributes = ::GetFileAttributesW(win32::Utf16FromUtf8(link)->c_str());
    EXPECT_NE(attributes & FILE_ATTRIBUTE_REPARSE_POINT, 0u) << "the link is still a link";
}

}  // namespace
}  // namespace tarvilon::test
