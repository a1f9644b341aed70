/*
 * Checks the progress text, when it is shown, and its drawing, without a terminal or real waiting.
 * The drawing tests hand the line a pipe's write end and a clock that moves only when now_ is
 * changed. Reading the pipe removes what was drawn, so each check sees only output since the
 * previous read.
 */
#include "cli/report/progress_line.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace tarvilon::cli
