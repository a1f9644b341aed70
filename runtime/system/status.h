#pragma once
// The status of an open file or of a name (runtime/system/file_status.h), as
// the system tells it. One file per system: runtime/posix/,
// runtime/win32/status.cpp. Failures raise EInOutError.

#include <optional>
#include <string>

#include "runtime/system/file_status.h"
#include "runtime/system/os_calls.h"

namespace tarvilon {

FileStatus StatusOf(OsCalls& os, int fd);

// Of the file the name leads to, links followed; no value when nothing has
// that name. A missing folder on the way: POSIX "path not found"; Windows no
// value, the replacement says so.
std::optional<FileStatus> StatusOfName(OsCalls& os, const std::string& path);

}  // namespace tarvilon
