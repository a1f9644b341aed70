/*
 * Builds a file failure whose message follows the condition given, not the code alone.
 */
#include "runtime/system/exceptions.h"

namespace tarvilon {

EInOutError::EInOutError(int errorCode, IoCondition condition, ErrorCodeKind kind)
    : Exception(IoErrorText(errorCode, condition)), errorCode_(errorCode), kind_(kind), condition_(condition) {}

}  // namespace tarvilon
