#include "runtime/exceptions.h"

namespace tarvilon {

EInOutError::EInOutError(int errorCode, IoCondition condition)
    : Exception(IoErrorText(errorCode, condition)), errorCode_(errorCode), condition_(condition) {}

}  // namespace tarvilon
