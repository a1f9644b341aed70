/*
 * Serves a file from read-only mappings, one window at a time, and hands over to plain reads
 * through rest_ when mapping ends or fails. Read copies from the window and View points into it;
 * both advance position_. Each calls Mapped before Take, because Mapped brings in the next window
 * once the current one is used up.
 */
#include "cli/input/mapped_file_source.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cli/cli_failure.h"
#include "cli/progress_line.h"

namespace tarvilon::cli {

MappedFileSource::MappedFileSource(FileSystemCalls& os, int fd, std::uint64_t size, std::string name)
    : os_(os), fd_(fd), size_(size), name_(name), rest_(os, fd, std::move(name)) {}

MappedFileSource::~MappedFileSource() { Unmap(); }

void MappedFileSource::ReportTo(ProgressLine* progress) {
    progress_ = progress;
    rest_.ReportTo(progress);
}

bool MappedFileSource::Mapped() {
    if (!started_) {
        started_ = true;
        // Starts at the descriptor's present offset, which need not be 0 if something has already
        // read from it.
        const off_t start = os_.Seek(fd_, 0, SEEK_CUR);
        if (start < 0) throw FileCallFailure(name_, errno);  // a regular file always has a position
        windowStart_ = static_cast<std::uint64_t>(start);
    }
    // Once mapping_ is false it stays so, and rest_ alone moves the descriptor from then on.
    if (mapping_ && position_ == windowLength_ && !MapNextWindow()) mapping_ = false;
    return mapping_;
}

std::span<const unsigned char> MappedFileSource::Take(std::size_t most) {
    // Stops at the window's end: with 10 bytes left, a request for 100 gets 10, and the next call
    // maps further.
    const std::size_t n = std::min(most, windowLength_ - position_);
    const std::span<const unsigned char> bytes(window_ + position_, n);
    position_ += n;
    if (progress_) progress_->Advance(n);
    return bytes;
}

std::size_t MappedFileSource::Read(std::span<unsigned char> buffer) {
    if (buffer.empty()) return 0;
    if (!Mapped()) return rest_.Read(buffer);
    const auto bytes = Take(buffer.size());
    std::memcpy(buffer.data(), bytes.data(), bytes.size());
    return bytes.size();
}

std::optional<std::span<const unsigned char>> MappedFileSource::View(std::size_t most) {
    // At the end of the mapped part this gives no value rather than an empty span, so the caller
    // turns to Read, which finds any remaining bytes or the end.
    if (most == 0 || !Mapped()) return std::nullopt;
    return Take(most);
}

// False when there is nothing more to map: the rest, if any, is read from the
// descriptor, which then must stand where the mapped part ends.
bool MappedFileSource::MapNextWindow() {
    // Worked out before Unmap, which sets windowLength_ to 0 and makes spans from View invalid.
    const std::uint64_t next = windowStart_ + windowLength_;
    Unmap();
    windowStart_ = next;
    if (next >= size_) {
        // Mapping does not move the descriptor's offset, so without this seek rest_ would read the
        // mapped bytes again.
        if (os_.Seek(fd_, static_cast<off_t>(next), SEEK_SET) < 0) throw FileCallFailure(name_, errno);
        return false;
    }
    const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(kWindow, size_ - next));
    // mmap accepts only offsets on a page boundary, so a start at offset 5 also ends in the
    // fallback below.
    void* address = os_.MapForReading(fd_, static_cast<off_t>(next), length);
    if (address == MAP_FAILED) {
        // This file system cannot map it: read it all from where mapping stopped.
        if (os_.Seek(fd_, static_cast<off_t>(next), SEEK_SET) < 0) throw FileCallFailure(name_, errno);
        return false;
    }
    window_ = static_cast<const unsigned char*>(address);
    windowLength_ = length;
    position_ = 0;
    return true;
}

void MappedFileSource::Unmap() {
    // The null check lets the destructor run after a window has already been released.
    if (window_) os_.Unmap(const_cast<unsigned char*>(window_), windowLength_);
    window_ = nullptr;
    windowLength_ = position_ = 0;
}

}  // namespace tarvilon::cli
