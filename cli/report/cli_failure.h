#pragma once
// The two ways a run can fail, told apart by their exit codes.

#include <stdexcept>
#include <string>
#include <utility>

#include "cli/report/translate.h"
#include "runtime/system/exceptions.h"
#include "runtime/system/io_error_text.h"

namespace tarvilon::cli {

// A file or the input failed: reported as "NAME: TEXT", exit code 1. TEXT is
// the window's wording for I/O failures ("File not found", "I/O error 28"),
// which FailureMessage says in the user's language, or a text of the command
// line's own, made in it.
class CliFailure : public std::runtime_error {
public:
    CliFailure(std::string name, std::string text, int errorCode = 0, ErrorCodeKind kind = ErrorCodeKind::kErrno)
        : std::runtime_error(name + ": " + text),
          name_(std::move(name)),
          text_(std::move(text)),
          errorCode_(errorCode),
          kind_(kind) {}
    const std::string& Name() const { return name_; }
    const std::string& Text() const { return text_; }
    // The code of the failed call behind it, or 0, and its kind (errno, or
    // on Windows the system's own code).
    int ErrorCode() const { return errorCode_; }
    ErrorCodeKind CodeKind() const { return kind_; }

private:
    std::string name_;
    std::string text_;
    int errorCode_;
    ErrorCodeKind kind_;
};

// The command line makes no sense: exit code 2, with a pointer to --help.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The names the standard streams go by in messages, where a file's name
// stands; FailureMessage says them in the user's language.
inline constexpr const char* kStandardInputName = Translatable("standard input");
inline constexpr const char* kStandardOutputName = Translatable("standard output");

// The failure of a file call with this errno, in the window's words for its
// condition (by default the one errno alone tells).
CliFailure FileCallFailure(const std::string& name, int errorCode, IoCondition condition);
CliFailure FileCallFailure(const std::string& name, int errorCode);
// A failure the runtime raised, told with the name the user gave.
CliFailure FileCallFailure(const std::string& name, const EInOutError& error);

// Runs `call`; a failure the runtime raises in it is told with the name the
// user gave.
template <typename Call>
auto NamingFailures(const std::string& name, Call call) -> decltype(call()) {
    try {
        return call();
    } catch (const EInOutError& error) {
        throw FileCallFailure(name, error);
    }
}

// The text the command line shows for a failed call with this code, in the
// user's language: the window's, and where that is a bare "I/O error 30",
// the system's words for the number after it: "I/O error 30 (Read-only file
// system)".
std::string CommandLineErrorText(int errorCode, ErrorCodeKind kind = ErrorCodeKind::kErrno);

// A failure as the command line reports it after "tarvilon-cli: ", in the
// user's language: the name quoted where it needs to be (the standard
// streams' names never are), and the text of a failed call as
// CommandLineErrorText gives it.
std::string FailureMessage(const CliFailure& failure);

}  // namespace tarvilon::cli
