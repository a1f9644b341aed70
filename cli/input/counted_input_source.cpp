#include "cli/input/counted_input_source.h"

#include <cstring>

#include "runtime/text_file.h"

namespace tarvilon::cli {

std::size_t CountedInputSource::Read(std::span<unsigned char> buffer) {
    if (dataEnded_ || buffer.empty()) return 0;
    if (!canSeekBack_) return ReadByteByByte(buffer);
    const std::size_t got = file_.Read(buffer);
    const void* end = std::memchr(buffer.data(), TextFile::kEndOfData, got);
    if (!end) return got;
    dataEnded_ = true;
    const auto used = static_cast<std::size_t>(static_cast<const unsigned char*>(end) - buffer.data()) + 1;
    file_.GiveBack(got - used);
    return used;
}

// Fills the whole buffer unless the data or the input ends first: a piece
// handed out at every byte would be a write of the output at every byte.
std::size_t CountedInputSource::ReadByteByByte(std::span<unsigned char> buffer) {
    std::size_t got = 0;
    while (got < buffer.size() && file_.Read(buffer.subspan(got, 1)) == 1) {
        if (buffer[got++] == TextFile::kEndOfData) {
            dataEnded_ = true;
            break;
        }
    }
    return got;
}

}  // namespace tarvilon::cli
