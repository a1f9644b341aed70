#include "cli/descriptor_name.h"

namespace tarvilon::cli {

// Windows has no names for a process's descriptors: "/dev/stdout" is a file
// in the folder \dev of the current drive, like any other name.
std::optional<int> DescriptorNamed(std::string_view) { return std::nullopt; }

}  // namespace tarvilon::cli
