#pragma once
// The failures a command can raise. They carry the text the error box shows.

#include <stdexcept>
#include <string>

namespace tarvilon {

// Base of every failure the program reports to the user.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// A failed open, read, write, lock or close. ErrorCode is the errno of the
// failed OS call; the message is its user-facing text ("File not found", ...).
class EInOutError : public Exception {
public:
    explicit EInOutError(int errorCode);
    int ErrorCode() const { return errorCode_; }

private:
    int errorCode_;
};

// A text that is not a valid integer.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

}  // namespace tarvilon
