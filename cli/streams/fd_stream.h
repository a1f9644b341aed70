#pragma once
// Byte streams over an open descriptor: large reads and writes straight
// through the seam, no buffering of their own (the callers hand over large
// chunks). Failures name the file as the user knows it.

#include <cstdint>
#include <optional>
#include <string>

#include "cli/streams/byte_stream.h"
#include "runtime/system/os_calls.h"

namespace tarvilon::cli {

class InputStart;
class ProgressLine;

class FdSource final : public ByteSource {
public:
    FdSource(OsCalls& os, int fd, std::string name) : os_(os), fd_(fd), name_(std::move(name)) {}
    // Told of every byte read, for the progress line.
    void ReportTo(ProgressLine* progress) { progress_ = progress; }
    // Shown the first bytes read, for a look at what kind of text it is.
    void ShowStartTo(InputStart* start) { start_ = start; }
    // For a regular file: its size when it was opened. Finding the end while
    // the file is then shorter means another program cut it during the run,
    // and what was read is no whole file: that raises CliFailure ("the file
    // changed while it was read") instead of ending the input.
    void ExpectSize(std::uint64_t sizeWhenOpened) { sizeWhenOpened_ = sizeWhenOpened; }
    std::size_t Read(std::span<unsigned char> buffer) override;
    // The file's name as the user knows it, for failures.
    const std::string& Name() const { return name_; }
    // Sets a file that can seek back by the last `count` bytes read, for
    // whoever reads the descriptor next. Raises CliFailure.
    void GiveBack(std::size_t count);

private:
    void CheckNotCutShorter();

    OsCalls& os_;
    int fd_;
    std::string name_;
    ProgressLine* progress_ = nullptr;
    InputStart* start_ = nullptr;
    std::optional<std::uint64_t> sizeWhenOpened_;
};

class FdSink final : public ByteSink {
public:
    FdSink(OsCalls& os, int fd, std::string name) : os_(os), fd_(fd), name_(std::move(name)) {}
    void Write(std::span<const unsigned char> bytes) override;

private:
    OsCalls& os_;
    int fd_;
    std::string name_;
};

}  // namespace tarvilon::cli
