#pragma once
// Where the bytes of a run come from and where they go. The pieces of a run
// (a file, a UTF-8 conversion, a temporary output) are stacked as these.

#include <cstddef>
#include <span>

namespace tarvilon::cli {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Fills the start of `buffer` with the next bytes and returns how many;
    // 0 only at the end. Raises CliFailure.
    virtual std::size_t Read(std::span<unsigned char> buffer) = 0;
};

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Takes all the bytes or raises CliFailure.
    virtual void Write(std::span<const unsigned char> bytes) = 0;
};

}  // namespace tarvilon::cli
