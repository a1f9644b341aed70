// POSIX: every call reports errno.
#include "runtime/system/condition_of_code.h"

namespace tarvilon {

IoCondition ConditionOf(int errorCode, ErrorCodeKind kind) {
    // No call here reports a Windows code; should one arrive, its number is
    // all there is to show.
    if (kind == ErrorCodeKind::kWindows) return IoCondition::kOther;
    return ConditionOf(errorCode);
}

}  // namespace tarvilon
