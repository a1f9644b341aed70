// Two text streams on one file at once: while one has it open, others may
// read it but nobody may write it. The second open is allowed or refused with
// the system's sharing failure, and the file keeps every byte meanwhile.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "runtime/text_file.h"
#include "tests/support/system_codes.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::test {
namespace {

enum class Stream { kReader, kWriter };

void Open(TextFile& file, Stream how, const std::string& name) {
    if (how == Stream::kReader) {
        file.Reset(name);
    } else {
        file.Rewrite(name);
    }
}

struct ShareCase {
    const char* name;
    Stream first;
    Stream second;
    // A hard link is a second name for the same file, so the refusal has to follow the file and
    // not the spelling of its name.
    bool secondThroughHardLink;
    bool refused;  // with the system's sharing failure
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const ShareCase& c, std::ostream* out) { *out << c.name; }

class ShareModesTest : public testing::TestWithParam<ShareCase> {
protected:
    TempDir dir_;
};

TEST_P(ShareModesTest, TheSecondOpenIsAllowedOrRefusedAndTheFileKeepsItsBytes) {
    const ShareCase& c = GetParam();
    const std::string name = dir_.File("shared.txt");
    const Bytes contents = ToBytes("keep me\r\n");
    WriteBytes(name, contents);
    std::string secondName = name;
    if (c.secondThroughHardLink) {
        secondName = dir_.File("link.txt");
        MakeHardLink(name, secondName);
    }

    TextFile first;
    Open(first, c.first, name);
    // The new byte must not show in the file before Close; the comparison with the old contents
    // below relies on that.
    if (c.first == Stream::kWriter) first.Write('n');
    TextFile second;
    // An open that succeeds is expected to give the empty SystemCode.
    EXPECT_EQ(CodeOfFailure([&] { Open(second, c.second, secondName); }),
              c.refused ? SharingViolation() : SystemCode{});
    EXPECT_EQ(second.IsOpen(), !c.refused);
    // This also runs after a refused open, so Discard has to accept a stream that is not open.
    second.Discard();
    EXPECT_EQ(ReadBytes(name), contents);

    // The first stream must be closed before the last open, which shows that the refusal ended
    // with it.
    first.Close();
    EXPECT_EQ(ReadBytes(name), c.first == Stream::kWriter ? ToBytes("n") : contents);
    TextFile again;
    EXPECT_NO_THROW(Open(again, c.second, secondName)) << "free once the first stream is closed";
    // Discarding instead of closing keeps a second writer from replacing the file with an empty
    // one.
    again.Discard();
}

// Only the pair of readers is allowed; each pair with a writer in it is refused, whichever comes
// first.
INSTANTIATE_TEST_SUITE_P(Streams, ShareModesTest,
                         testing::Values(ShareCase{"TwoReaders", Stream::kReader, Stream::kReader, false, false},
                                         ShareCase{"ReaderThenWriter", Stream::kReader, Stream::kWriter, false, true},
                                         ShareCase{"ReaderThenWriterThroughAHardLink", Stream::kReader, Stream::kWriter,
                                                   true, true},
                                         ShareCase{"WriterThenReader", Stream::kWriter, Stream::kReader, false, true},
                                         ShareCase{"WriterThenWriter", Stream::kWriter, Stream::kWriter, false, true}),
                         [](const testing::TestParamInfo<ShareCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvilon::test
