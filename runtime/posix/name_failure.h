#pragma once
// POSIX: errno alone does not tell a missing file from a missing folder
// (ENOENT for both); a look at the folder that should hold the file does.

#include <string>

#include "runtime/system/exceptions.h"
#include "runtime/system/io_error_text.h"
#include "runtime/posix/os_calls.h"

namespace tarvilon {

// The condition of a call on `name` that failed with errorCode: ENOENT where
// the folder that should hold the file does not exist is "path not found".
IoCondition ConditionOfNameFailure(OsCalls& os, int errorCode, const std::string& name);

// The failure of a call on `name` with this errno.
EInOutError NameFailure(OsCalls& os, int errorCode, const std::string& name);

}  // namespace tarvilon
