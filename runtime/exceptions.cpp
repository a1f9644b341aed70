#include "runtime/exceptions.h"

#include "runtime/io_error_text.h"

namespace tarvilon {

EInOutError::EInOutError(int errorCode)
    : Exception(IoErrorText(errorCode)), errorCode_(errorCode) {}

}  // namespace tarvilon
