#include "runtime/exceptions.h"

namespace tarvilon {

EInOutError::EInOutError(int errorCode, IoCondition condition)
    : Exception(IoErrorText(errorCode, condition)), errorCode_(errorCode), condition_(condition) {}

EInOutError NameFailure(OsCalls& os, int errorCode, const std::string& name) {
    return EInOutError(errorCode, ConditionOfNameFailure(os, errorCode, name));
}

}  // namespace tarvilon
