/*
 * Builds plain Read and Write on the lending calls, with one copy for each piece.
 */
#include "cli/overlap/chunk_stream.h"

#include <algorithm>
#include <cstring>

namespace tarvilon::cli {

std::size_t ChunkSource::Read(std::span<unsigned char> buffer) {
    if (buffer.empty()) return 0;
    const auto lent = Lend();
    if (lent.empty()) return 0;
    // Less than the buffer holds is not the end; what is not consumed stays for the next call.
    const std::size_t size = std::min(buffer.size(), lent.size());
    std::memcpy(buffer.data(), lent.data(), size);
    Consume(size);
    return size;
}

void ChunkSink::Write(std::span<const unsigned char> bytes) {
    while (!bytes.empty()) {
        // Asking for one byte accepts whatever room is left, and the loop carries the rest over.
        const auto room = Room(1);
        const std::size_t size = std::min(bytes.size(), room.size());
        std::memcpy(room.data(), bytes.data(), size);
        Fill(size);
        bytes = bytes.subspan(size);
    }
}

}  // namespace tarvilon::cli
