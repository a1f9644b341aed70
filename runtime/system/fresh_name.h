#pragma once
// The names a temporary file is given where it cannot stay unnamed, the same
// on every system: the layer above names a new file by them, POSIX's layer
// links an unnamed one by them (runtime/posix/temporary_files.cpp).

#include <functional>
#include <string>

namespace tarvilon {

// Fresh names ".tarvilon-XXXXXX" in `folder`, tried until `take` takes one
// (returns true) and returned; `take` returns false for a name that exists,
// and raises any other failure. So many taken that no name is left means
// something is wrong: that raises the system's failure for an existing name.
std::string TakeFreshName(const std::string& folder, const std::function<bool(const std::string&)>& take);

}  // namespace tarvilon
