/*
 * Reports no exceeded limit, whatever the length of the path.
 */
#include "runtime/system/full_path_limit.h"

namespace tarvilon {

std::optional<std::size_t> FullPathLimitExceeded(const std::string&) { return std::nullopt; }

}  // namespace tarvilon
