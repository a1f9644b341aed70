#include "cli/cli_failure.h"

#include "runtime/io_error_text.h"

namespace tarvilon::cli {

CliFailure FileCallFailure(const std::string& name, int errorCode) {
    return CliFailure(name, IoErrorText(errorCode));
}

}  // namespace tarvilon::cli
