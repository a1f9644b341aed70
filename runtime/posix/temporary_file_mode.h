#pragma once

#include <sys/types.h>

namespace tarvilon {

// Every temporary file is made readable and writable by its owner alone, so
// that where it has a name nobody else can open it while it fills up (and
// keep reading it after); an output gets its own permissions only once it
// is complete.
constexpr mode_t kTemporaryFileMode = 0600;

}  // namespace tarvilon
