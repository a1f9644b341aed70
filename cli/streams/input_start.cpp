/*
 * Gathers successive reads into one fixed array until it is full.
 */
#include "cli/streams/input_start.h"

#include <algorithm>

namespace tarvilon::cli {

void InputStart::See(std::span<const unsigned char> read) noexcept {
    // Once `size_` reaches kKept this is 0, and later reads change nothing.
    const std::size_t taken = std::min(read.size(), kKept - size_);
    std::copy_n(read.begin(), taken, bytes_.begin() + static_cast<std::ptrdiff_t>(size_));
    size_ += taken;
}

}  // namespace tarvilon::cli
