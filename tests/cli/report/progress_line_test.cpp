#include "cli/report/progress_line.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "cli/program/run_cli.h"
#include "engine/substitution_maps.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::cli {
namespace {

using namespace std::chrono_literals;

TEST(ProgressLineTest, ShowsPercentBytesAndRate) {
    // With no time elapsed there is no rate to give, so the text ends after the sizes.
    EXPECT_EQ(FormatProgress(0, 1000, 0), "0%  0 B of 1000 B");
    EXPECT_EQ(FormatProgress(50u << 20, 200u << 20, 2.0), "25%  50.0 MiB of 200.0 MiB  25.0 MiB/s");
    EXPECT_EQ(FormatProgress(3u << 30, 3u << 30, 1.5), "100%  3.0 GiB of 3.0 GiB  2.0 GiB/s");
    // A file that grew while it was read: never past 100%.
    EXPECT_EQ(FormatProgress(300, 200, 1.0), "100%  300 B of 200 B  300 B/s");
}

TEST(ProgressLineTest, OnlyATerminalGetsOneAndOnlyForALargeRegularFile) {
    FileStatus large, small, pipe;
    large.kind = FileStatus::Kind::kRegular;
    large.size = 64 << 20;
    small = large;
    small.size = 1 << 20;
    pipe.kind = FileStatus::Kind::kOther;
    // Same size as the large file, so only the kind can turn it down.
    pipe.size = 64 << 20;
    EXPECT_TRUE(ShouldShowProgress(true, large));
    EXPECT_FALSE(ShouldShowProgress(false, large));
    EXPECT_FALSE(ShouldShowProgress(true, small));
    EXPECT_FALSE(ShouldShowProgress(true, pipe));
}

class ProgressLineDrawTest : public testing::Test {
protected:
    // A blocking read of an empty pipe would hang the checks that expect no output; here it fails
    // and Drawn() gives "".
    void SetUp() override { ASSERT_EQ(::pipe2(ends_, O_NONBLOCK), 0); }
    void TearDown() override {
        ::close(ends_[0]);
        ::close(ends_[1]);
    }
    std::string Drawn() {
        char buffer[4096];
        const ssize_t n = ::read(ends_[0], buffer, sizeof buffer);
        return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : "";
    }

    int ends_[2];
    std::chrono::steady_clock::time_point now_{};
    ProgressLine::Clock clock_ = [this] { return now_; };
};

TEST_F(ProgressLineDrawTest, RedrawsInPlaceAFewTimesASecondAndWipesItselfAtTheEnd) {
    {
        ProgressLine line(ends_[1], 1000, clock_);
        now_ += 100ms;
        line.Advance(100);
        EXPECT_EQ(Drawn(), "") << "too soon to draw";
        now_ += 400ms;
        line.Advance(400);
        // Advance takes increments: 100 + 400 = 500 bytes in 0.5 s, hence 50% and 1000 B/s.
        EXPECT_EQ(Drawn(), "\r50%  500 B of 1000 B  1000 B/s\x1b[K");
        now_ += 100ms;
        line.Advance(100);
        EXPECT_EQ(Drawn(), "");
    }
    // The wipe comes from the destructor, so the line's scope must end before this read.
    EXPECT_EQ(Drawn(), "\r\x1b[K");
}

TEST_F(ProgressLineDrawTest, AQuickRunLeavesNoTrace) {
    {
        ProgressLine line(ends_[1], 1000, clock_);
        now_ += 10ms;
        line.Advance(1000);
    }
    // Nothing was drawn, so the destructor writes no wipe either.
    EXPECT_EQ(Drawn(), "");
}

// A run's line counts the bytes it reads: of all the file where it reads
// ahead of the characters it counts (UTF-8 being enciphered: a count of
// characters of varying length), of the count's bytes where it reads no
// further (single bytes, the enciphered side of the decryption too). The
// run's clock moves on a second at every look, so each read draws the line:
// the last one drawn is where the run ended.
TEST(ProgressLineRunTest, TheLineCountsTheBytesTheRunReads) {
    constexpr std::size_t kSize = 24u << 20;  // large enough for a line
    const std::string kCount = "10000000";    // 9.5 MiB: short of the file
    test::TempDir dir;
    test::Bytes utf8;
    for (std::size_t i = 0; i < kSize / 2; ++i) utf8.insert(utf8.end(), {0xD0, 0xB0});  // "а", two bytes each
    test::WriteBytes(dir.File("utf8"), utf8);
    test::WriteBytes(dir.File("cipher"), test::Bytes(kSize, EncryptChar(0xE0)));
    const struct {
        std::vector<std::string> args;
        std::string ended;  // the last line drawn, up to its rate
    } cases[] = {
        {{"encrypt", "--utf8", "-n", kCount, dir.File("utf8")}, " of 24.0 MiB  "},
        {{"decrypt", "--utf8", "-n", kCount, dir.File("cipher")}, "\r100%  9.5 MiB of 9.5 MiB  "},
        {{"decrypt", "-n", kCount, dir.File("cipher")}, "\r100%  9.5 MiB of 9.5 MiB  "},
        {{"decrypt", "--utf8", "-n", "30000000", dir.File("cipher")}, "\r100%  24.0 MiB of 24.0 MiB  "},
        {{"encrypt", "--utf8", dir.File("utf8")}, "\r100%  24.0 MiB of 24.0 MiB  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const int error = ::open(dir.File("error").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(error, 0);
        std::atomic<int> looks = 0;
        CliEnvironment environment{SystemOsCalls(), -1, -1, error, true, dir.path()};
        environment.progressClock = [&looks] { return std::chrono::steady_clock::time_point{} + looks++ * 1s; };
        std::vector<std::string> args = c.args;
        args.insert(args.end() - 1, {"-o", dir.File("out")});
        EXPECT_EQ(RunCli(args, environment), kExitDone);
        ::close(error);
        const test::Bytes drawn = test::ReadBytes(dir.File("error"));
        const std::string text(drawn.begin(), drawn.end());
        ASSERT_TRUE(text.ends_with("\x1b[K\r\x1b[K")) << "no line drawn and wiped";
        const std::size_t last = text.rfind('\r', text.size() - 5);
        const std::string line = text.substr(last, text.size() - 4 - last);
        EXPECT_NE(line.find(c.ended), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace tarvilon::cli
