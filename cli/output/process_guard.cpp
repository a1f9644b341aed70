/*
 * Makes the guard at the first call and keeps it.
 */
#include "cli/output/process_guard.h"

#include "runtime/system/guarded_names.h"

namespace tarvilon::cli {

TemporaryNameGuard& ProcessGuard() {
    static GuardedNames guard;
    return guard;
}

}  // namespace tarvilon::cli
