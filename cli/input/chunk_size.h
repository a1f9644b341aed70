#pragma once
#include <cstddef>

namespace tarvilon::cli {

// Bytes read, transformed and written at a time: large enough that the cost
// of each call vanishes, small enough to stay in the processor's cache and to
// keep the resident size far below 16 MiB.
inline constexpr std::size_t kChunkSize = std::size_t{1} << 20;

}  // namespace tarvilon::cli
