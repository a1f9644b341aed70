#include "cli/whole_transform.h"

#include "engine/fast_transform.h"

namespace tarvilon::cli {

void TransformWhole(ByteSource& input, ByteSink& output, std::optional<TCipherDirection> direction,
                    std::span<unsigned char> buffer) {
    // Read, transform in place, write: the chunk stays in the processor's
    // cache from the read to the write.
    while (const std::size_t got = input.Read(buffer)) {
        const auto chunk = buffer.first(got);
        if (direction) FastTransform(chunk, *direction);
        output.Write(chunk);
    }
}

}  // namespace tarvilon::cli
