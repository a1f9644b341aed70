#include "cli/whole_transform.h"

#include "engine/fast_transform.h"

namespace tarvilon::cli {

void TransformWhole(ByteSource& input, ByteSink& output, std::optional<TCipherDirection> direction,
                    std::span<unsigned char> buffer) {
    // Read, transform in place, write: the chunk stays in the processor's
    // cache from the read to the write. (Transforming from mapped pages of
    // the input saves the copy of read() but measured 1.6 times slower on
    // tmpfs, for the faults; and a file cut shorter meanwhile would end the
    // program with SIGBUS.)
    while (const std::size_t got = input.Read(buffer)) {
        const auto chunk = buffer.first(got);
        if (direction) FastTransform(chunk, *direction);
        output.Write(chunk);
    }
}

}  // namespace tarvilon::cli
