/*
 * Moves the input through the caller's one buffer in rounds of read, search, map in place and
 * write, until the count is used up or the data ends. What is then still open of the count is
 * written from the same buffer, refilled with the padding byte.
 */
#include "cli/pipeline/counted_transform.h"

#include <algorithm>
#include <cstring>

#include "engine/fast_transform.h"
#include "runtime/text_file.h"

namespace tarvilon::cli {

void TransformCounted(ByteSource& input, ByteSink& output, std::uint64_t count,
                      std::optional<TCipherDirection> direction,
                      std::span<unsigned char> buffer) {
    std::uint64_t remaining = count;
    bool dataEnded = false;
    while (remaining > 0 && !dataEnded) {
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(remaining, buffer.size()));
        std::size_t got = input.Read(buffer.first(want));
        if (got == 0) break;
        // The search comes before the map, so the end byte is looked for in the input as read.
        // With 10 bytes read and the first 26 at index 4, four are kept.
        if (const void* end = std::memchr(buffer.data(), TextFile::kEndOfData, got)) {
            got = static_cast<std::size_t>(static_cast<const unsigned char*>(end) - buffer.data());
            dataEnded = true;
        }
        const auto chunk = buffer.first(got);
        if (direction) FastTransform(chunk, *direction);
        output.Write(chunk);
        remaining -= got;
    }
    // 26 is left alone by both maps: the padding is written as it is.
    const auto padding = buffer.first(static_cast<std::size_t>(std::min<std::uint64_t>(remaining, buffer.size())));
    std::fill(padding.begin(), padding.end(), TextFile::kEndOfData);
    // With a count of 10, a buffer of 4 and 3 bytes of input, 7 remain: a part of 4, then one of
    // 3.
    while (remaining > 0) {
        const auto part = padding.first(static_cast<std::size_t>(std::min<std::uint64_t>(remaining, padding.size())));
        output.Write(part);
        remaining -= part.size();
    }
}

}  // namespace tarvilon::cli
