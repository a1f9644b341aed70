/*
 * Turns an errno or a caught EInOutError into a CliFailure, and a CliFailure into the line the
 * user reads. The factories differ in how they settle the IoCondition, and they all end in the
 * three-argument FileCallFailure, which keeps the errno beside its text. FailureMessage needs both
 * to decide whether system words are added.
 */
#include "cli/cli_failure.h"

#include <string.h>

#include "cli/quoted_name.h"
#include "runtime/io_error_text.h"

namespace tarvilon::cli {

CliFailure FileCallFailure(const std::string& name, int errorCode, IoCondition condition) {
    return CliFailure(name, IoErrorText(errorCode, condition), errorCode);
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

std::string CommandLineErrorText(int errorCode) {
    const std::string text = IoErrorText(errorCode);
    // strerrordesc_np: the C library's English words, whatever the locale.
    const char* words = ::strerrordesc_np(errorCode);
    // Only the bare numbered form gains words: 28 becomes "I/O error 28 (No space left on
    // device)", while "File not found" stays as it is, as does a code the C library has no words
    // for.
    if (!words || text != "I/O error " + std::to_string(errorCode)) return text;
    return text + " (" + words + ")";
}

std::string FailureMessage(const CliFailure& failure) {
    const std::string& name = failure.Name();
    const bool isStream = name == kStandardInputName || name == kStandardOutputName;
    const int code = failure.ErrorCode();
    // Only a text that is the window's for its errno gets words added.
    const bool windowText = code != 0 && failure.Text() == IoErrorText(code);
    return (isStream ? name : QuotedName(name)) + ": " + (windowText ? CommandLineErrorText(code) : failure.Text());
}

}  // namespace tarvilon::cli
