#include "runtime/system/descriptor_name.h"

namespace tarvilon {

// Windows has no names for a process's descriptors: "/dev/stdout" is a file
// in the folder \dev of the current drive, like any other name.
std::optional<int> DescriptorNamed(OsCalls&, const std::string&) { return std::nullopt; }

}  // namespace tarvilon
