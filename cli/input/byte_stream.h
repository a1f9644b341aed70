#pragma once
// Where the bytes of a run come from and where they go. The pieces of a run
// (a file, a UTF-8 conversion, a temporary output) are stacked as these.

#include <cstddef>
#include <optional>
#include <span>

namespace tarvilon::cli {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Fills the start of `buffer` with the next bytes and returns how many;
    // 0 only at the end. Raises CliFailure.
    virtual std::size_t Read(std::span<unsigned char> buffer) = 0;

    // The next bytes (at most `most`) where they already sit in memory, valid
    // until the next call, and passed over; empty at the end. A source without
    // such memory says nothing, and is read with Read.
    virtual std::optional<std::span<const unsigned char>> View(std::size_t most) {
        static_cast<void>(most);
        return std::nullopt;
    }
};

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Takes all the bytes or raises CliFailure.
    virtual void Write(std::span<const unsigned char> bytes) = 0;
};

}  // namespace tarvilon::cli
