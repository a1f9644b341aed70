#pragma once
// Owns a descriptor and closes it through the seam when it goes out of scope.
// Close() is for the success path, where a failed close must be reported.

#include <utility>

#include "runtime/system/os_calls.h"
#include "runtime/system/descriptors.h"

namespace tarvilon {

class UniqueFd {
public:
    UniqueFd(OsCalls& os, int fd) : os_(&os), fd_(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd&& other) noexcept : os_(other.os_), fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            Reset();
            os_ = other.os_;
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }

    // Closes and returns what close returned; the descriptor is gone either way
    // (Linux releases it even when close reports a failure).
    int Close() { return fd_ < 0 ? 0 : CloseDescriptor(*os_, std::exchange(fd_, -1)); }

    // Gives the descriptor up without closing it.
    int Release() { return std::exchange(fd_, -1); }

    // Closes, ignoring any failure: the way out after another failure.
    void Reset() noexcept {
        if (fd_ >= 0) CloseDescriptor(*os_, std::exchange(fd_, -1));
    }

private:
    OsCalls* os_;
    int fd_;
};

}  // namespace tarvilon
