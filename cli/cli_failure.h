#pragma once
// The two ways a run can fail, told apart by their exit codes.

#include <stdexcept>
#include <string>
#include <utility>

#include "runtime/exceptions.h"
#include "runtime/io_error_text.h"
#include "runtime/os_calls.h"

namespace tarvilon::cli {

// A file or the input failed: reported as "NAME: TEXT", exit code 1. TEXT is
// the window's wording for I/O failures ("File not found", "I/O error 28").
class CliFailure : public std::runtime_error {
public:
    CliFailure(std::string name, std::string text)
        : std::runtime_error(name + ": " + text), name_(std::move(name)), text_(std::move(text)) {}
    const std::string& Name() const { return name_; }
    const std::string& Text() const { return text_; }

private:
    std::string name_;
    std::string text_;
};

// The command line makes no sense: exit code 2, with a pointer to --help.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The failure of a file call with this errno, in the window's words for its
// condition (by default the one errno alone tells).
CliFailure FileCallFailure(const std::string& name, int errorCode, IoCondition condition);
CliFailure FileCallFailure(const std::string& name, int errorCode);
// A failure the runtime raised, told with the name the user gave.
CliFailure FileCallFailure(const std::string& name, const EInOutError& error);
// The failure of a call on the file `path`, which the user calls `name`: a
// missing folder on the way is "path not found".
CliFailure NameCallFailure(OsCalls& os, const std::string& name, const std::string& path, int errorCode);

}  // namespace tarvilon::cli
