/*
 * Reads go straight to the descriptor and are repeated when interrupted; a failed call is rethrown
 * under the stream's name. A successful read reaches the optional progress line and start keeper
 * before its bytes are returned.
 */
#include "cli/streams/fd_stream.h"

#include "cli/streams/input_start.h"

#include <cerrno>
#include <cstdio>

#include "cli/report/cli_failure.h"
#include "cli/report/progress_line.h"
#include "cli/report/translate.h"
#include "runtime/system/retry_on_interrupt.h"
#include "runtime/system/descriptors.h"
#include "runtime/system/last_call.h"
#include "runtime/system/status.h"
#include "runtime/system/write_until_done.h"

namespace tarvilon::cli {

std::size_t FdSource::Read(std::span<unsigned char> buffer) {
    // Asking for no bytes would give 0, which below means the end of the input.
    if (buffer.empty()) return 0;
    const std::ptrdiff_t got = RetryOnInterrupt([&] { return ReadSome(os_, fd_, buffer.data(), buffer.size()); });
    if (got < 0) throw FileCallFailure(name_, LastCallFailure());
    if (got == 0) CheckNotCutShorter();
    if (progress_) progress_->Advance(static_cast<std::uint64_t>(got));
    if (start_) start_->See(buffer.first(static_cast<std::size_t>(got)));
    return static_cast<std::size_t>(got);
}

void FdSource::GiveBack(std::size_t count) {
    if (count == 0) return;
    // The offset is negative and relative: after 100 bytes read from the start, GiveBack(30)
    // leaves the position at 70.
    if (RetryOnInterrupt([&] { return Seek(os_, fd_, -static_cast<std::int64_t>(count), SEEK_CUR); }) < 0)
        throw FileCallFailure(name_, LastCallFailure());
}

void FdSource::CheckNotCutShorter() {
    if (!sizeWhenOpened_) return;
    // Only a smaller size raises; a file that grew meanwhile passes.
    if (NamingFailures(name_, [&] { return StatusOf(os_, fd_); }).size < *sizeWhenOpened_)
        throw CliFailure(name_, Translate("the file changed while it was read"));
}

void FdSink::Write(std::span<const unsigned char> bytes) {
    try {
        WriteAll(os_, fd_, bytes);
    } catch (const EInOutError& error) {
        throw FileCallFailure(name_, error);
    }
}

}  // namespace tarvilon::cli
