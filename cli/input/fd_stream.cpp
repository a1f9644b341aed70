/*
 * Reads and writes an open descriptor through OsCalls, reporting failures under the stream's name.
 * A read may return less than asked, while a write loops until everything is taken.
 */
#include "cli/input/fd_stream.h"

#include <cerrno>
#include <cstdio>

#include "cli/cli_failure.h"
#include "cli/file_status.h"
#include "cli/progress_line.h"
#include "runtime/retry_on_interrupt.h"
#include "runtime/system/last_call.h"

namespace tarvilon::cli {

std::size_t FdSource::Read(std::span<unsigned char> buffer) {
    // Must come first: a read of no bytes returns 0, which below means the end of the input.
    if (buffer.empty()) return 0;
    const ssize_t got = RetryOnInterrupt([&] { return os_.Read(fd_, buffer.data(), buffer.size()); });
    if (got < 0) throw FileCallFailure(name_, LastCallFailure());
    if (got == 0) CheckNotCutShorter();
    if (progress_) progress_->Advance(static_cast<std::uint64_t>(got));
    return static_cast<std::size_t>(got);
}

// Moves back from the current offset: if 100 bytes were read and 40 used, the seek is by -60.
void FdSource::GiveBack(std::size_t count) {
    if (count == 0) return;
    if (RetryOnInterrupt([&] { return os_.Seek(fd_, -static_cast<std::int64_t>(count), SEEK_CUR); }) < 0)
        throw FileCallFailure(name_, LastCallFailure());
}

void FdSource::CheckNotCutShorter() {
    // Without a size from the opening there is nothing to compare with, so the end is accepted.
    if (!sizeWhenOpened_) return;
    if (StatusOf(os_, fd_, name_).size < *sizeWhenOpened_)
        throw CliFailure(name_, "the file changed while it was read");
}

void FdSink::Write(std::span<const unsigned char> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = RetryOnInterrupt([&] { return os_.Write(fd_, bytes.data(), bytes.size()); });
        // A write that takes nothing would otherwise be repeated for ever.
        if (n <= 0) throw FileCallFailure(name_, n < 0 ? LastCallFailure() : NothingWritten());
        // After a short write only the rest is offered again: 60 of 100 taken leaves 40.
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
}

}  // namespace tarvilon::cli
