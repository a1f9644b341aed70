#include "cli/output/guarded_names.h"

namespace tarvilon::cli {

TemporaryNameGuard& ProcessGuard() {
    static GuardedNames guard;
    return guard;
}

}  // namespace tarvilon::cli
