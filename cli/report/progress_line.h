#pragma once
// "  42%  107.5 MiB of 256.0 MiB  1.9 GiB/s" on standard error, redrawn in
// place at most a few times a second and wiped when the run ends, so that a
// long run on a terminal shows that it moves and a short one shows nothing.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "runtime/system/file_status.h"

namespace tarvilon::cli {

// Only a terminal gets a progress line, and only for a regular file large
// enough to take a noticeable time.
bool ShouldShowProgress(bool errorIsTerminal, const FileStatus& input);

// The line's text for `done` of `total` bytes after `seconds`.
std::string FormatProgress(std::uint64_t done, std::uint64_t total, double seconds);

// Advance is called by whichever thread reads the input (through the input's
// FdSource): the run's own thread, the read-ahead thread (read_ahead_source.h),
// or any of the threads taking turns (chunks_in_turn.h), which read under one
// lock. So it is never called by two threads at once, and the line needs no
// lock of its own. It is made and destroyed on the run's own thread, before
// any of those threads start and after all have ended.
class ProgressLine {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::milliseconds kRedrawInterval{250};

    ProgressLine(int fd, std::uint64_t total, Clock clock = std::chrono::steady_clock::now);
    // Wipes the line, also when the run ends by a failure, so that its
    // message starts on a clean line.
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void Advance(std::uint64_t bytes);

private:
    void Put(const std::string& text) const;

    int fd_;
    std::uint64_t total_;
    Clock clock_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDraw_;
    std::uint64_t done_ = 0;
    bool drawn_ = false;
};

}  // namespace tarvilon::cli
