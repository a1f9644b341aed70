#pragma once
// A source and a sink in memory for the tests of the threaded streams: each
// notes the threads it was called on, and fails where a test asks it to.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "cli/streams/byte_stream.h"

namespace tarvilon::test {

using Bytes = std::vector<unsigned char>;

// Bytes that differ from their neighbours and repeat only far apart.
inline Bytes Counting(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + i / 251);
    return bytes;
}

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Hands out its bytes at most `step` at a time; fails once `failAfter`
// bytes are out. Notes the threads it was read on.
class MemorySource final : public cli::ByteSource {
public:
    MemorySource(Bytes bytes, std::size_t step, std::size_t failAfter = SIZE_MAX)
        : bytes_(std::move(bytes)), step_(step), failAfter_(failAfter) {}
    std::size_t Read(std::span<unsigned char> buffer) override {
        threads_.insert(std::this_thread::get_id());
        if (at_ >= failAfter_) throw Failure("read failed");
        const std::size_t n = std::min({buffer.size(), step_, bytes_.size() - at_, failAfter_ - at_});
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), n, buffer.begin());
        at_ += n;
        return n;
    }
    std::set<std::thread::id> threads_;

private:
    Bytes bytes_;
    std::size_t step_, failAfter_, at_ = 0;
};

// Keeps what it is given; fails the write that would take it past
// `failAt` bytes, and notes any write after that.
class MemorySink final : public cli::ByteSink {
public:
    explicit MemorySink(std::size_t failAt = SIZE_MAX) : failAt_(failAt) {}
    void Write(std::span<const unsigned char> bytes) override {
        std::lock_guard lock(mutex_);
        threads_.insert(std::this_thread::get_id());
        if (failed_) ++writesAfterTheFailure_;
        if (bytes_.size() + bytes.size() > failAt_) {
            failed_ = true;
            throw Failure("write failed");
        }
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    }
    Bytes bytes_;
    std::set<std::thread::id> threads_;
    int writesAfterTheFailure_ = 0;

private:
    std::mutex mutex_;
    std::size_t failAt_;
    bool failed_ = false;
};

}  // namespace tarvilon::test
