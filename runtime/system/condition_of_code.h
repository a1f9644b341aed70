#pragma once
// The condition a failed call's code tells, whatever its kind: errno as
// runtime/system/io_error_text.h reads it, Windows' own codes by their
// meaning (2 "file not found", 3 and the invalid names "path not found",
// ...). Only the Windows build knows Windows codes; no other system reports
// one. One file per system: runtime/posix/, runtime/win32/condition_of_code.cpp.

#include "runtime/system/error_code_kind.h"
#include "runtime/system/io_error_text.h"

namespace tarvilon {

IoCondition ConditionOf(int errorCode, ErrorCodeKind kind);

}  // namespace tarvilon
