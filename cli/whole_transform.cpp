#include "cli/whole_transform.h"

#include "engine/fast_transform.h"

namespace tarvilon::cli {

void TransformWhole(ByteSource& input, ByteSink& output, TCipherDirection direction,
                    std::span<unsigned char> buffer) {
    while (const std::size_t got = input.Read(buffer)) {
        const auto chunk = buffer.first(got);
        FastTransform(chunk, direction);
        output.Write(chunk);
    }
}

}  // namespace tarvilon::cli
