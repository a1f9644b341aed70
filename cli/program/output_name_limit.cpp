#include "cli/program/output_name_limit.h"

#include <cerrno>
#include <cstddef>
#include <optional>

#include "cli/report/cli_failure.h"
#include "cli/report/fill_in.h"
#include "cli/report/translate.h"
#include "runtime/system/full_path_limit.h"

namespace tarvilon::cli {

void RequireReplaceableFullPath(const std::string& path) {
    if (const std::optional<std::size_t> limit = FullPathLimitExceeded(path)) {
        // TRANSLATORS: %s is the system's limit, a number of bytes.
        const char* words = Translate("Invalid filename (its full path is longer than %s bytes)");
        throw CliFailure(path, FillIn(words, {std::to_string(*limit)}), ENAMETOOLONG);
    }
}

}  // namespace tarvilon::cli
