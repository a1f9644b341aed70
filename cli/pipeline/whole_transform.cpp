#include "cli/pipeline/whole_transform.h"

#include <algorithm>

#include "engine/fast_transform.h"

namespace tarvilon::cli {

// (Transforming from mapped pages of the input saves the copy of read() but
// measured 1.6 times slower on tmpfs, for the faults; and a file cut
// shorter meanwhile would end the program with SIGBUS.)
void TransformWhole(ChunkSource& input, ChunkSink& output, TCipherDirection direction) {
    while (true) {
        const auto from = input.Lend();
        if (from.empty()) return;
        const auto to = output.Room(1);
        const std::size_t size = std::min(from.size(), to.size());
        FastTransform(from.first(size), to.first(size), direction);
        output.Fill(size);
        input.Consume(size);
    }
}

void PassWhole(ByteSource& input, ChunkSink& output) {
    while (const std::size_t got = input.Read(output.Room(1))) output.Fill(got);
}

void PassWhole(ChunkSource& input, ByteSink& output) {
    while (true) {
        const auto bytes = input.Lend();
        if (bytes.empty()) return;
        output.Write(bytes);
        input.Consume(bytes.size());
    }
}

}  // namespace tarvilon::cli
