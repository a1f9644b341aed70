#include "cli/report/progress_line.h"

#include <algorithm>
#include <cstdio>

#include "cli/report/fill_in.h"
#include "cli/report/translate.h"
#include "runtime/system/standard_streams.h"

namespace tarvilon::cli {
namespace {

constexpr std::uint64_t kLargeInput = 16u << 20;

std::string FormatSize(double bytes) {
    // TRANSLATORS: the units of the progress line: bytes, kibibytes (1024
    // bytes), mebibytes, gibibytes, tebibytes.
    static const char* const kUnits[] = {Translatable("B"), Translatable("KiB"), Translatable("MiB"),
                                         Translatable("GiB"), Translatable("TiB")};
    std::size_t unit = 0;
    while (bytes >= 1024 && unit + 1 < std::size(kUnits)) {
        bytes /= 1024;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", bytes, Translate(kUnits[unit]));
    return text;
}

}  // namespace

bool ShouldShowProgress(bool errorIsTerminal, const FileStatus& input) {
    return errorIsTerminal && input.kind == FileStatus::Kind::kRegular && input.size >= kLargeInput;
}

std::string FormatProgress(std::uint64_t done, std::uint64_t total, double seconds) {
    const unsigned percent = total == 0 ? 100 : static_cast<unsigned>(std::min(done, total) * 100 / total);
    std::string text =
        std::to_string(percent) + "%  " +
        // TRANSLATORS: "107.5 MiB of 256.0 MiB": the bytes read, then the input's size.
        FillIn(Translate("%s of %s"), {FormatSize(static_cast<double>(done)), FormatSize(static_cast<double>(total))});
    // TRANSLATORS: "1.9 GiB/s": the bytes read in a second.
    if (seconds > 0) text += "  " + FillIn(Translate("%s/s"), {FormatSize(static_cast<double>(done) / seconds)});
    return text;
}

// start_ calls clock_, so clock_ must stay declared before it. lastDraw_ begins at start_, so
// nothing is drawn during the first interval.
ProgressLine::ProgressLine(int fd, std::uint64_t total, Clock clock)
    : fd_(fd), total_(total), clock_(std::move(clock)), start_(clock_()), lastDraw_(start_) {}

ProgressLine::~ProgressLine() {
    if (drawn_) Put("\r\x1b[K");
}

void ProgressLine::Advance(std::uint64_t bytes) {
    done_ += bytes;
    const auto now = clock_();
    if (now - lastDraw_ < kRedrawInterval) return;
    lastDraw_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    // Erase to the end of the line: the new text may be shorter than the old.
    Put("\r" + FormatProgress(done_, total_, seconds) + "\x1b[K");
    drawn_ = true;
}

void ProgressLine::Put(const std::string& text) const {
    // A progress line that cannot be shown is no reason to fail the run.
    WriteMessage(fd_, text);
}

}  // namespace tarvilon::cli
