/*
 * Refuses an output path whose full form exceeds the system's limit, with a failure that carries
 * ENAMETOOLONG and tells the limit in bytes.
 */
#include "cli/program/output_name_limit.h"

#include <cerrno>
#include <cstddef>
#include <optional>

#include "cli/report/cli_failure.h"
#include "runtime/system/full_path_limit.h"

namespace tarvilon::cli {

void RequireReplaceableFullPath(const std::string& path) {
    if (const std::optional<std::size_t> limit = FullPathLimitExceeded(path))
        throw CliFailure(path, "Invalid filename (its full path is longer than " + std::to_string(*limit) + " bytes)",
                         ENAMETOOLONG);
}

}  // namespace tarvilon::cli
