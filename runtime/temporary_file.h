#pragma once
// New files that are not yet part of any folder's contents: an output being
// made, a result waiting to be copied. Where the file system can (O_TMPFILE)
// the file has no name at all, so nothing is left behind whatever ends the
// process; elsewhere it gets a fresh name ".tarvilon-XXXXXX" beside the place
// it is for, told to the guard. On Windows every temporary file has a name,
// but is marked to go when it is closed, however the process ends, until it
// is given that name for good. What each system does for these is
// runtime/system/temporary_files.h.
//
// Failures raise EInOutError; a missing folder is "path not found".

#include <string>

#include "runtime/system/os_calls.h"
#include "runtime/system/temporary_file.h"
#include "runtime/system/temporary_name_guard.h"
#include "runtime/system/unique_fd.h"

namespace tarvilon {

// A new file in `folder`, unnamed where the file system allows.
TemporaryFile CreateTemporaryFile(OsCalls& os, const std::string& folder, TemporaryNameGuard* guard);

// The same, but never leaving a name behind: a named one is removed at once.
UniqueFd CreateUnnamedFile(OsCalls& os, const std::string& folder, TemporaryNameGuard* guard);

// Gives a temporary file a name that stays, a fresh one in `folder` where it
// has none; the guard watches it. Call while the guard holds back.
void NameTemporaryFile(OsCalls& os, TemporaryFile& file, const std::string& folder, TemporaryNameGuard* guard);

// Removes the temporary file's name, if it has one that stays, trying once
// more where the first try fails; never fails.
void RemoveTemporaryName(OsCalls& os, TemporaryFile& file, TemporaryNameGuard* guard) noexcept;

}  // namespace tarvilon
