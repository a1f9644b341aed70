#pragma once
// The command line's guard of temporary names.

#include "runtime/system/temporary_name_guard.h"

namespace tarvilon::cli {

// The process's one guard (runtime/system/guarded_names.h), which the
// process's environment hands to every run (run_cli.h): the system's
// handlers are the process's, so two guards would each take them from the
// other.
TemporaryNameGuard& ProcessGuard();

}  // namespace tarvilon::cli
