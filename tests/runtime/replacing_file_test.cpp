// The safe replacement of an output, which the window's text stream and the
// command line's -o share, as every system does it: what is refused before
// anything is written, what is copied into rather than renamed over, and
// that nothing of a replacement remains but its result. What only one
// system has (POSIX owners, modes, ACLs and links; Windows attributes and
// ReplaceFileW) is in its own file: posix/, win32/replacing_file_test.cpp.

#include "runtime/replacing_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fault_injecting_os_calls.h"
#include "runtime/system/exceptions.h"
#include "runtime/system/file_status.h"
#include "runtime/system/status.h"
#include "runtime/text_file.h"
#include "runtime/system/write_until_done.h"
#include "tests/support/refused_replacements.h"
#include "tests/support/system_codes.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::test {
namespace {

const Bytes kNew = ToBytes("new bytes");
const Bytes kOld = ToBytes("old bytes, longer than the new");

void WriteNew(OsCalls& os, ReplacingFile& file) { WriteAll(os, file.Descriptor(), std::span(kNew)); }

FileStatus StatusOfFile(const std::string& name) {
    const std::optional<FileStatus> status = StatusOfName(SystemOsCalls(), name);
    EXPECT_TRUE(status.has_value()) << name;
    return status.value_or(FileStatus{});
}

TEST(ReplacingFileTest, AnExistingFileIsReplacedAndANewOneMade) {
    for (const bool existing : {true, false}) {
        SCOPED_TRACE(existing ? "an existing file" : "a new name");
        TempDir dir;
        const std::string name = dir.File("out");
        if (existing) WriteBytes(name, kOld);
        FaultInjectingOsCalls os;
        {
            ReplacingFile file(os, name);
            EXPECT_FALSE(file.WritesDirectly());
            EXPECT_FALSE(file.CopiesIntoTheFile());
            WriteNew(os, file);
            file.Commit();
        }
        EXPECT_EQ(ReadBytes(name), kNew);
        EXPECT_EQ(os.CallsOf(PuttingInPlaceCalls()).size(), 1u);
        EXPECT_EQ(FolderEntries(dir.path()), Names{"out"});
        EXPECT_TRUE(os.OpenDescriptors().empty());
    }
}

TEST(ReplacingFileTest, ADeviceIsWrittenDirectly) {
    FaultInjectingOsCalls os;
    {
        ReplacingFile file(os, NullDevice());
        EXPECT_TRUE(file.WritesDirectly());
        WriteNew(os, file);
        file.Commit();
    }
    EXPECT_TRUE(os.CallsOf({"create"}).empty()) << "no temporary file";
    EXPECT_TRUE(os.CallsOf(PuttingInPlaceCalls()).empty());
    EXPECT_TRUE(os.OpenDescriptors().empty());
}

TEST(ReplacingFileTest, WhatCannotBeReplacedIsRefusedBeforeAnythingIsWritten) {
    ExpectEachRefusedBeforeAnythingIsWritten({
        {"a folder", [](auto& d) { std::filesystem::create_directory(d.File("folder")); }, "folder", FolderAsFile(),
         "File access denied"},
        {"a missing folder", [](auto&) {}, "missing/out", PathNotFound(), "Invalid filename"},
    });
}

TEST(ReplacingFileTest, AFileOpenAsAnInputIsNotReplacedAndAPendingOneIsNobodysInput) {
    TempDir dir;
    const std::string name = dir.File("out");
    WriteBytes(name, kOld);
    {
        TextFile input;
        input.Reset(name);
        EXPECT_EQ(CodeOfFailure([&] { ReplacingFile file(SystemOsCalls(), name); }), SharingViolation())
            << "replaced a file open as an input";
        input.Close();
    }
    ReplacingFile file(SystemOsCalls(), name);
    TextFile input;
    EXPECT_EQ(CodeOfFailure([&] { input.Reset(name); }), SharingViolation()) << "read a file while it is replaced";
    file.Commit();
    EXPECT_NO_THROW(input.Reset(name));
    input.Close();
}

// Where the file system keeps unnamed files and where it does not (the double
// refuses them as such a file system does), a replacement that is never
// committed leaves the old file and nothing else; a committed one leaves the
// new file and nothing else.
TEST(ReplacingFileTest, NothingOfAReplacementRemainsButTheResult) {
    std::vector<bool> unnamedFiles{true};
    if (UnnamedFilesMayBeMissing()) unnamedFiles.push_back(false);
    for (const bool unnamed : unnamedFiles) {
        for (const bool commit : {true, false}) {
            SCOPED_TRACE(std::string(unnamed ? "unnamed" : "named") + (commit ? ", committed" : ", dropped"));
            TempDir dir;
            WriteBytes(dir.File("out"), kOld);
            FaultInjectingOsCalls os;
            if (!unnamed) RefuseUnnamedFiles(os, 1);
            {
                ReplacingFile file(os, dir.File("out"));
                WriteNew(os, file);
                const bool seen = !unnamed || UnnamedFilesShowInTheirFolder();
                EXPECT_EQ(FolderEntries(dir.path()).size(), seen ? 2u : 1u);
                if (commit) file.Commit();
            }
            EXPECT_EQ(ReadBytes(dir.File("out")), commit ? kNew : kOld);
            EXPECT_EQ(FolderEntries(dir.path()), Names{"out"});
            EXPECT_TRUE(os.OpenDescriptors().empty());
        }
    }
}

// Where a rename would change what others see of the file, the result is
// copied into the file instead: it stays the same file, with all its names.
TEST(ReplacingFileTest, AFileThatARenameWouldChangeForOthersIsCopiedInto) {
    const struct {
        const char* what;
        bool linked;           // the file has another hard link
        const char* failCall;  // how the seam shows the user's limits, or ""
        bool copiedIn;
    } cases[] = {
        {"a plain file is renamed over", false, "", false},
        {"a file with another hard link", true, "", true},
        {"a folder the user may not add to", false, "create", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir, aside;
        WriteBytes(dir.File("out"), kOld);
        if (c.linked) MakeHardLink(dir.File("out"), dir.File("other"));
        const FileStatus before = StatusOfFile(dir.File("out"));
        FaultInjectingOsCalls os;
        if (*c.failCall) os.FailCall(c.failCall, AccessDenied().code);
        {
            ReplaceOptions options;
            options.asideFolder = aside.path();
            ReplacingFile file(os, dir.File("out"), options);
            EXPECT_EQ(file.CopiesIntoTheFile(), c.copiedIn);
            WriteNew(os, file);
            EXPECT_EQ(ReadBytes(dir.File("out")), kOld) << "untouched until Commit";
            file.Commit();
        }
        EXPECT_EQ(ReadBytes(dir.File("out")), kNew);
        EXPECT_EQ(IsSameFile(StatusOfFile(dir.File("out")), before), c.copiedIn);
        if (c.linked) {
            EXPECT_EQ(ReadBytes(dir.File("other")), kNew);
        }
        EXPECT_EQ(os.CallsOf(PuttingInPlaceCalls()).empty(), c.copiedIn);
        EXPECT_EQ(FolderEntries(dir.path()), c.linked ? (Names{"other", "out"}) : Names{"out"});
        EXPECT_EQ(FolderEntries(aside.path()), Names{});
        EXPECT_TRUE(os.OpenDescriptors().empty());
    }
}

// A full disk when the result is to be copied in fails before the old file
// is touched.
TEST(ReplacingFileTest, ACopyThatCannotHaveItsRoomFailsBeforeTouchingTheFile) {
    TempDir dir;
    WriteBytes(dir.File("out"), kOld);
    MakeHardLink(dir.File("out"), dir.File("other"));
    FaultInjectingOsCalls os;
    {
        ReplacingFile file(os, dir.File("out"));
        WriteNew(os, file);
        os.FailCall("reserve", DiskFull().code);
        try {
            file.Commit();
            ADD_FAILURE() << "no room, yet done";
        } catch (const EInOutError& error) {
            EXPECT_EQ(CodeOf(error), DiskFull());
            EXPECT_EQ(error.Message(), "I/O error " + std::to_string(DiskFull().code));
        }
    }
    EXPECT_EQ(ReadBytes(dir.File("out")), kOld);
    EXPECT_EQ(ReadBytes(dir.File("other")), kOld);
    EXPECT_EQ(FolderEntries(dir.path()), (Names{"other", "out"}));
    EXPECT_TRUE(os.OpenDescriptors().empty());
}

}  // namespace
}  // namespace tarvilon::test
