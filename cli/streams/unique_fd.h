#pragma once
// The descriptor owner lives in the runtime, which the window shares.
#include "runtime/unique_fd.h"

namespace tarvilon::cli {
using tarvilon::UniqueFd;
}  // namespace tarvilon::cli
