#pragma once
// The failures a command can raise, their base, and that of a file call,
// which the system's layer raises and everything above it reports. They
// carry the text the error box shows.

#include <stdexcept>
#include <string>

#include "runtime/system/error_code_kind.h"
#include "runtime/system/io_error_text.h"
#include "runtime/system/condition_of_code.h"

namespace tarvilon {

// Base of every failure the program reports to the user.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// A failed open, read, write, lock, sync, rename or close. ErrorCode is the
// code of the failed OS call: its errno, or on Windows what GetLastError
// reports for a Win32 call (CodeKind says which: the two overlap). The
// message is the text of its condition ("File not found", ...).
class EInOutError : public Exception {
public:
    explicit EInOutError(int errorCode, ErrorCodeKind kind = ErrorCodeKind::kErrno)
        : EInOutError(errorCode, ConditionOf(errorCode, kind), kind) {}
    EInOutError(int errorCode, IoCondition condition, ErrorCodeKind kind = ErrorCodeKind::kErrno);
    int ErrorCode() const { return errorCode_; }
    ErrorCodeKind CodeKind() const { return kind_; }
    IoCondition Condition() const { return condition_; }

private:
    int errorCode_;
    ErrorCodeKind kind_;
    IoCondition condition_;
};

}  // namespace tarvilon
