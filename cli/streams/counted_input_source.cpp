#include "cli/streams/counted_input_source.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "cli/report/cli_failure.h"
#include "runtime/text_file.h"

namespace tarvilon::cli {

std::size_t CountedInputSource::Read(std::span<unsigned char> buffer) {
    buffer = buffer.first(static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), left_)));
    if (dataEnded_ || inputEnded_ || buffer.empty()) return 0;
    const std::size_t got = ReadUpToTheEndOfData(buffer);
    left_ -= got;
    return got;
}

std::size_t CountedInputSource::ReadUpToTheEndOfData(std::span<unsigned char> buffer) {
    return peek_ ? ReadLookingFirst(buffer) : ReadSettingBack(buffer);
}

std::size_t CountedInputSource::ReadSettingBack(std::span<unsigned char> buffer) {
    const std::size_t got = file_.Read(buffer);
    const void* end = std::memchr(buffer.data(), TextFile::kEndOfData, got);
    if (!end) return got;
    dataEnded_ = true;
    const auto used = static_cast<std::size_t>(static_cast<const unsigned char*>(end) - buffer.data()) + 1;
    file_.GiveBack(got - used);
    return used;
}

std::size_t CountedInputSource::ReadLookingFirst(std::span<unsigned char> buffer) {
    const std::optional<std::size_t> waiting = Look(buffer);
    if (!waiting) return ReadByteByByte(buffer);
    if (*waiting > 0) return TakeLookedAt(buffer, *waiting);
    // Nothing to look at yet: a read of one byte waits for the writer (or
    // finds the end), and what the writer gave with it is looked at then.
    if (file_.Read(buffer.first(1)) == 0) {
        inputEnded_ = true;
        return 0;
    }
    if (buffer[0] == TextFile::kEndOfData) {
        dataEnded_ = true;
        return 1;
    }
    const std::span<unsigned char> rest = buffer.subspan(1);
    const std::optional<std::size_t> more = rest.empty() ? std::nullopt : Look(rest);
    return 1 + (more && *more > 0 ? TakeLookedAt(rest, *more) : 0);
}

std::optional<std::size_t> CountedInputSource::Look(std::span<unsigned char> buffer) {
    return NamingFailures(file_.Name(), [&] { return peek_->Look(buffer); });
}

// `buffer` starts with a copy of the `waiting` bytes at the front of the
// input. They are all there, so reads of no more than them return nothing
// else; each returns what it took, in place of the copy.
std::size_t CountedInputSource::TakeLookedAt(std::span<unsigned char> buffer, std::size_t waiting) {
    std::size_t used = waiting;
    if (const void* end = std::memchr(buffer.data(), TextFile::kEndOfData, waiting)) {
        dataEnded_ = true;
        used = static_cast<std::size_t>(static_cast<const unsigned char*>(end) - buffer.data()) + 1;
    }
    std::size_t taken = 0;
    while (taken < used) {
        const std::size_t got = file_.Read(buffer.subspan(taken, used - taken));
        if (got == 0) {  // only where another reader of the pipe took them first
            inputEnded_ = true;
            break;
        }
        taken += got;
    }
    return taken;
}

// Fills the whole buffer unless the data or the input ends first: a piece
// handed out at every byte would be a write of the output at every byte.
// The input's end is kept: a terminal tells it once (Ctrl+D), and a read
// after it would wait for more typing.
std::size_t CountedInputSource::ReadByteByByte(std::span<unsigned char> buffer) {
    std::size_t got = 0;
    while (got < buffer.size()) {
        if (file_.Read(buffer.subspan(got, 1)) == 0) {
            inputEnded_ = true;
            break;
        }
        if (buffer[got++] == TextFile::kEndOfData) {
            dataEnded_ = true;
            break;
        }
    }
    return got;
}

}  // namespace tarvilon::cli
