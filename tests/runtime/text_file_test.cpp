/*
 * Tests the text stream as a reader and as a buffered writer: what reads return at and past the
 * end, when written bytes leave the buffer, and what a close, a discard or a failed write leaves
 * on disk. Tests that count or disturb system calls hand the stream a FaultInjectingOsCalls, which
 * must outlive it and is therefore declared first. The fixture compares the number of open
 * descriptors around each test, so a stream that leaks one fails even where the bytes are right.
 */
#include "runtime/text_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "fault_injecting_os_calls.h"
#include "runtime/system/exceptions.h"
#include "tests/support/system_codes.h"
#include "tests/support/temp_dir.h"
#include "tests/support/text_file_reads.h"

namespace tarvilon::test {
namespace {

class TextFileTest : public testing::Test {
protected:
    TempDir dir_;
    // Members are initialized in declaration order, so this count is taken after dir_ is made.
    // TearDown runs when the test's own streams are already destroyed but dir_ still exists, which
    // keeps the two counts comparable.
    int descriptorsBefore_ = OpenDescriptorCount();
    void TearDown() override { EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore_); }
};

TEST_F(TextFileTest, ReadsBytesAsTheyAreUntilTheEndThenTwentySixForEver) {
    const std::string name = dir_.File("in.txt");
    WriteBytes(name, ToBytes("a\r\nb\n"));
    // Five bytes are read with eight calls: carriage returns and line feeds come through
    // unchanged, and the three calls past the end each give 26.
    EXPECT_EQ(ReadThroughTextFile(name, 8), (Bytes{'a', '\r', '\n', 'b', '\n', 26, 26, 26}));
}

TEST_F(TextFileTest, ByteTwentySixEndsTheDataAndNothingAfterItIsRead) {
    const std::string name = dir_.File("in.txt");
    WriteBytes(name, Bytes{'x', 'y', 26, 'z', 'w'});
    TextFile file;
    file.Reset(name);
    EXPECT_FALSE(file.Eof());
    EXPECT_EQ(file.Read(), 'x');
    EXPECT_FALSE(file.Eof());
    EXPECT_FALSE(file.Eof());  // the test consumes nothing
    EXPECT_EQ(file.Read(), 'y');
    // The end is reported before the 26 is read, and reading it does not move past it, so z and w
    // stay out of reach.
    EXPECT_TRUE(file.Eof());
    EXPECT_EQ(file.Read(), 26);
    EXPECT_EQ(file.Read(), 26);
    EXPECT_TRUE(file.Eof());
    file.Close();
}

TEST_F(TextFileTest, AnEmptyFileIsAtItsEndAtOnce) {
    const std::string name = dir_.File("empty.txt");
    WriteBytes(name, {});
    TextFile file;
    file.Reset(name);
    EXPECT_TRUE(file.Eof());
    EXPECT_EQ(file.Read(), 26);
    file.Close();
}

TEST_F(TextFileTest, WrittenBytesWaitUntilTheBufferOverflowsOrTheFileCloses) {
    const std::string name = dir_.File("out.txt");
    FaultInjectingOsCalls os;
    TextFile file(os);
    file.Rewrite(name);
    const auto writes = [&] { return os.CallsOf({"write"}).size(); };
    for (int i = 0; i < 128; ++i) file.Write('a');
    EXPECT_EQ(writes(), 0u) << "128 bytes still fit in the buffer";
    // A full buffer is sent only when another byte needs room: this call sends the first 128 bytes
    // and keeps b, which Close then sends as the second write.
    file.Write('b');
    EXPECT_EQ(writes(), 1u) << "the 129th byte sends the full buffer";
    file.Close();
    EXPECT_EQ(writes(), 2u);
    Bytes expected(128, 'a');
    expected.push_back('b');
    EXPECT_EQ(ReadBytes(name), expected);
}

TEST_F(TextFileTest, AnExistingFileIsReplacedOnlyAtCloseAndKeptWhenTheStreamIsDiscarded) {
    const std::string name = dir_.File("out.txt");
    WriteBytes(name, ToBytes("old contents"));
    TextFile file;
    file.Rewrite(name);
    // 300 bytes overflow the 128-byte buffer twice, so some have already left it before Close;
    // fewer than 129 would show only that the buffer holds them back.
    for (int i = 0; i < 300; ++i) file.Write('n');
    EXPECT_EQ(ReadBytes(name), ToBytes("old contents")) << "written bytes went to the new file only";
    file.Close();
    EXPECT_EQ(ReadBytes(name), Bytes(300, 'n'));

    TextFile discarded;
    discarded.Rewrite(name);
    for (int i = 0; i < 300; ++i) discarded.Write('x');
    discarded.Discard();
    EXPECT_EQ(ReadBytes(name), Bytes(300, 'n'));
    EXPECT_EQ(FolderEntries(dir_.path()), std::vector<std::string>{"out.txt"});
}

TEST_F(TextFileTest, PartialWritesAreContinued) {
    FaultInjectingOsCalls os;
    // At 7 bytes a call, one full buffer of 128 takes 19 calls: 18 of 7 bytes and a last one of 2.
    os.LimitWritesTo(7);
    const std::string name = dir_.File("out.txt");
    TextFile file(os);
    file.Rewrite(name);
    Bytes expected;
    for (int i = 0; i < 300; ++i) {
        // The values climb to 255 and start again at 0, so a piece that is lost, repeated or out
        // of order changes the result.
        expected.push_back(static_cast<unsigned char>(i));
        file.Write(static_cast<unsigned char>(i));
    }
    file.Close();
    EXPECT_EQ(ReadBytes(name), expected);
}

// A write that fails, or one that takes no byte (which, tried again, might
// take none for ever): what waited is discarded, and the old output kept.
TEST_F(TextFileTest, AFailedWriteDiscardsWhatWaitedAndItsOutputIsNeverPutInPlace) {
    const struct {
        const char* what;
        bool takesNothing;
        SystemCode reported;
    } cases[] = {
        {"a write that fails", false, DeviceFailure()},
        // The code of a device that cannot write: POSIX EIO, Windows
        // ERROR_WRITE_FAULT.
        {"a write that takes nothing", true, DeviceFailure()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = dir_.File("out.txt");
        WriteBytes(name, ToBytes("old"));
        FaultInjectingOsCalls os;
        TextFile file(os);
        file.Rewrite(name);
        // Either fault is set after Rewrite, which makes system calls of its own. The 128 bytes
        // that follow only fill the buffer, so the next call is the write the 129th byte causes.
        if (c.takesNothing)
            os.WriteNothingAt(1);
        else
            os.FailAt(os.Calls() + 1, DeviceFailure().code);
        for (int i = 0; i < 128; ++i) file.Write('a');
        EXPECT_EQ(CodeOfFailure([&] { file.Write('b'); }), c.reported);
        // Close reports the failure again instead of putting a shortened output in place, and
        // still leaves the stream closed.
        EXPECT_EQ(CodeOfFailure([&] { file.Close(); }), c.reported);
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(ReadBytes(name), ToBytes("old"));
        EXPECT_EQ(FolderEntries(dir_.path()), std::vector<std::string>{"out.txt"});
        EXPECT_TRUE(os.OpenDescriptors().empty());
    }
}

// Made again, a write that takes nothing would be repeated for ever: it fails
// as a device that cannot write, and the old file is kept.
TEST_F(TextFileTest, AWriteThatTakesNothingFailsAsAFailingDevice) {
    const std::string name = dir_.File("out.txt");
    WriteBytes(name, ToBytes("old"));
    FaultInjectingOsCalls os;
    TextFile file(os);
    file.Rewrite(name);
    // Here no write ever takes a byte, so a loop without a check for zero progress would hang in
    // Close.
    os.MakeWritesTakeNothing();
    file.Write('a');
    EXPECT_EQ(CodeOfFailure([&] { file.Close(); }), DeviceFailure());
    EXPECT_EQ(ReadBytes(name), ToBytes("old"));
    EXPECT_EQ(FolderEntries(dir_.path()), std::vector<std::string>{"out.txt"});
    EXPECT_TRUE(os.OpenDescriptors().empty());
}

}  // namespace
}  // namespace tarvilon::test
