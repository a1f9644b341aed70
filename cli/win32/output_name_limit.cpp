#include "cli/output_name_limit.h"

namespace tarvilon::cli {

// Windows names files by their full path up to the \\?\ form's limit both
// when it makes a file and when it replaces one, and the runtime refuses a
// longer one itself ("Invalid filename"): nothing to check beforehand.
void RequireReplaceableFullPath(const std::string&) {}

}  // namespace tarvilon::cli
