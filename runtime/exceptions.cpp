/*
 * Words an I/O failure as it is built, from the code and its kind.
 */
#include "runtime/exceptions.h"

#include "runtime/io_error_text.h"

namespace tarvilon {

EInOutError::EInOutError(int errorCode, ErrorCodeKind kind)
    : Exception(IoErrorText(errorCode, kind)), errorCode_(errorCode), kind_(kind) {}

}  // namespace tarvilon
