#include "cli/cli_failure.h"

namespace tarvilon::cli {

CliFailure FileCallFailure(const std::string& name, int errorCode, IoCondition condition) {
    return CliFailure(name, IoErrorText(errorCode, condition));
}

CliFailure FileCallFailure(const std::string& name, int errorCode) {
    return FileCallFailure(name, errorCode, ConditionOf(errorCode));
}

CliFailure FileCallFailure(const std::string& name, const EInOutError& error) {
    return FileCallFailure(name, error.ErrorCode(), error.Condition());
}

CliFailure NameCallFailure(OsCalls& os, const std::string& name, const std::string& path, int errorCode) {
    return FileCallFailure(name, errorCode, ConditionOfNameFailure(os, errorCode, path));
}

}  // namespace tarvilon::cli
