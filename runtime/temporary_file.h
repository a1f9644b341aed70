#pragma once
// New files that are not yet part of any folder's contents: an output being
// made, a result waiting to be copied. Where the file system can (O_TMPFILE)
// the file has no name at all, so nothing is left behind whatever ends the
// process; elsewhere it gets a fresh name ".tarvilon-XXXXXX" beside the place
// it is for, told to the guard. On Windows every temporary file has a name,
// but is marked to go when it is closed, however the process ends, until it
// is given that name for good.
//
// Failures raise EInOutError; a missing folder is "path not found".

#include <sys/types.h>

#include <string>

#include "runtime/os_calls.h"
#include "runtime/temporary_name_guard.h"
#include "runtime/unique_fd.h"

namespace tarvilon {

struct TemporaryFile {
    UniqueFd fd;       // open for reading and writing
    std::string name;  // empty while it has none
    // Windows: the name it has while it is marked to go at its close.
    std::string markedName;
};

// Every temporary file is made readable and writable by its owner alone, so
// that where it has a name nobody else can open it while it fills up (and
// keep reading it after); an output gets its own permissions only once it
// is complete.
constexpr mode_t kTemporaryFileMode = 0600;

// A new file in `folder`, unnamed where the file system allows.
TemporaryFile CreateTemporaryFile(OsCalls& os, const std::string& folder, TemporaryNameGuard* guard);

// The same, but never leaving a name behind: a named one is removed at once.
UniqueFd CreateUnnamedFile(OsCalls& os, const std::string& folder, TemporaryNameGuard* guard);

// Gives an unnamed temporary file a fresh name in `folder`; the guard
// watches it. Call while the guard holds back.
void NameTemporaryFile(OsCalls& os, TemporaryFile& file, const std::string& folder, TemporaryNameGuard* guard);

// Removes the temporary file's name, if it has one; never fails.
void RemoveTemporaryName(OsCalls& os, TemporaryFile& file, TemporaryNameGuard* guard) noexcept;

}  // namespace tarvilon
