#include "cli/output/direct_output.h"

#include <cerrno>

#include "cli/cli_failure.h"

namespace tarvilon::cli {

void DirectOutput::Commit() {
    // A device may report a failed write only at close.
    if (owned_.IsOpen() && owned_.Close() != 0 && errno != EINTR) throw FileCallFailure(name_, errno);
}

}  // namespace tarvilon::cli
