#include "cli/report/cli_failure.h"

#include "cli/report/fill_in.h"
#include "cli/report/quoted_name.h"
#include "cli/report/translate.h"
#include "runtime/system/io_error_text.h"
#include "runtime/system/condition_of_code.h"
#include "runtime/system/system_words.h"

namespace tarvilon::cli {
namespace {

constexpr IoCondition kConditions[] = {IoCondition::kFileNotFound, IoCondition::kPathNotFound,
                                       IoCondition::kTooManyOpenFiles, IoCondition::kAccessDenied, IoCondition::kOther};

// The window's words for a condition (runtime/io_error_text.h), as the
// command line says them in the user's language.
std::string ConditionWords(int errorCode, IoCondition condition) {
    switch (condition) {
        case IoCondition::kFileNotFound:
            return Translate("File not found");
        case IoCondition::kPathNotFound:
            return Translate("Invalid filename");
        case IoCondition::kTooManyOpenFiles:
            return Translate("Too many open files");
        case IoCondition::kAccessDenied:
            return Translate("File access denied");
        case IoCondition::kOther:
            break;
    }
    // TRANSLATORS: %s is the system's number of the error.
    return FillIn(Translate("I/O error %s"), {std::to_string(errorCode)});
}

}  // namespace

CliFailure FileCallFailure(const std::string& name, int errorCode, IoCondition condition) {
    return CliFailure(name, IoErrorText(errorCode, condition), errorCode);
}

CliFailure FileCallFailure(const std::string& name, int errorCode) {
    return FileCallFailure(name, errorCode, ConditionOf(errorCode));
}

CliFailure FileCallFailure(const std::string& name, const EInOutError& error) {
    // The kind travels with the code, so that FailureMessage looks the number up as the right
    // sort.
    return CliFailure(name, IoErrorText(error.ErrorCode(), error.Condition()), error.ErrorCode(), error.CodeKind());
}

std::string CommandLineErrorText(int errorCode, ErrorCodeKind kind) {
    const IoCondition condition = ConditionOf(errorCode, kind);
    if (condition != IoCondition::kOther) return ConditionWords(errorCode, condition);
    const std::optional<std::string> words = SystemWords(errorCode, kind);
    if (!words) return ConditionWords(errorCode, condition);
    // TRANSLATORS: "I/O error 28 (No space left on device)": the system's
    // number of the error, and the system's own words for it.
    return FillIn(Translate("I/O error %s (%s)"), {std::to_string(errorCode), *words});
}

std::string FailureMessage(const CliFailure& failure) {
    const std::string& name = failure.Name();
    const bool isStream = name == kStandardInputName || name == kStandardOutputName;
    const int code = failure.ErrorCode();
    const ErrorCodeKind kind = failure.CodeKind();
    std::string text = failure.Text();
    if (code != 0 && text == IoErrorText(code, ConditionOf(code, kind))) {
        // Only a text that is the window's for its code gets words added.
        text = CommandLineErrorText(code, kind);
    } else {
        // The window's words for another condition than the code's own (a
        // missing folder on the way for ENOENT) are said as they are, in
        // the user's language; the program's other texts are in it already.
        for (const IoCondition condition : kConditions)
            if (text == IoErrorText(code, condition)) {
                text = ConditionWords(code, condition);
                break;
            }
    }
    return (isStream ? std::string(Translate(name.c_str())) : QuotedName(name)) + ": " + text;
}

}  // namespace tarvilon::cli
