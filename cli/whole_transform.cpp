#include "cli/whole_transform.h"

#include "engine/fast_transform.h"

namespace tarvilon::cli {

void TransformWhole(ByteSource& input, ByteSink& output, TCipherDirection direction,
                    std::span<unsigned char> buffer) {
    for (;;) {
        std::span<unsigned char> chunk;
        if (const auto view = input.View(buffer.size())) {
            chunk = buffer.first(view->size());
            FastTransform(*view, chunk, direction);  // no copy before the transform
        } else {
            chunk = buffer.first(input.Read(buffer));
            FastTransform(chunk, direction);
        }
        if (chunk.empty()) return;
        output.Write(chunk);
    }
}

}  // namespace tarvilon::cli
