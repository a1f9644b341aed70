#include "cli/report/cli_failure.h"

#include "cli/report/quoted_name.h"
#include "runtime/system/io_error_text.h"
#include "runtime/system/condition_of_code.h"
#include "runtime/system/system_words.h"

namespace tarvilon::cli {

CliFailure FileCallFailure(const std::string& name, int errorCode, IoCondition condition) {
    return CliFailure(name, IoErrorText(errorCode, condition), errorCode);
}

CliFailure FileCallFailure(const std::string& name, int errorCode) {
    return FileCallFailure(name, errorCode, ConditionOf(errorCode));
}

CliFailure FileCallFailure(const std::string& name, const EInOutError& error) {
    return CliFailure(name, IoErrorText(error.ErrorCode(), error.Condition()), error.ErrorCode(), error.CodeKind());
}

std::string CommandLineErrorText(int errorCode, ErrorCodeKind kind) {
    const std::string text = IoErrorText(errorCode, ConditionOf(errorCode, kind));
    if (text != "I/O error " + std::to_string(errorCode)) return text;
    const std::optional<std::string> words = SystemWords(errorCode, kind);
    return words ? text + " (" + *words + ")" : text;
}

std::string FailureMessage(const CliFailure& failure) {
    const std::string& name = failure.Name();
    const bool isStream = name == kStandardInputName || name == kStandardOutputName;
    const int code = failure.ErrorCode();
    const ErrorCodeKind kind = failure.CodeKind();
    // Only a text that is the window's for its code gets words added.
    const bool windowText = code != 0 && failure.Text() == IoErrorText(code, ConditionOf(code, kind));
    return (isStream ? name : QuotedName(name)) + ": " +
           (windowText ? CommandLineErrorText(code, kind) : failure.Text());
}

}  // namespace tarvilon::cli
