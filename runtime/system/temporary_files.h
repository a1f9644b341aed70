#pragma once
// What the temporary files (runtime/temporary_file.h) need of the system.
// One file per system: runtime/posix/, runtime/win32/temporary_files.cpp.
// Failures raise EInOutError; a missing folder is "path not found".

#include <optional>
#include <string>

#include "runtime/system/exceptions.h"
#include "runtime/system/os_calls.h"
#include "runtime/system/temporary_file.h"
#include "runtime/system/unique_fd.h"

namespace tarvilon {

// A new file in `folder` with no name at all, readable and writable by its
// owner alone, where the file system keeps such files (POSIX O_TMPFILE);
// none where it keeps none (Windows never does).
std::optional<UniqueFd> CreateNamelessFile(OsCalls& os, const std::string& folder);

// A new file called `name`, readable and writable by its owner alone; none
// when a file has that name already. POSIX: its name stays; Windows: it is
// marked to go when it is closed, and its name with it.
std::optional<TemporaryFile> CreateFileNamed(OsCalls& os, const std::string& name);

// Makes the name of the temporary file stay, giving it a fresh one in
// `folder` where it has none (POSIX: a name linked to the nameless file;
// Windows: the mark taken back).
void KeepTemporaryName(OsCalls& os, TemporaryFile& file, const std::string& folder);

// Removes a name: 0, or -1 with the failure where LastCallFailure() and
// FolderCallFailure() find it.
int RemoveName(OsCalls& os, const std::string& name);

// The failure of the call on a name in a folder that has just failed; a
// missing folder is "path not found" whatever the file is called.
EInOutError FolderCallFailure();

// The failure for a new name that exists already.
EInOutError NameTaken();

// The name of the file `leaf` in `folder`.
std::string NameInFolder(const std::string& folder, const std::string& leaf);

// Whether a temporary file could not be made because the user may not add
// a file to its folder.
bool RefusedByFolder(const EInOutError& failure);

}  // namespace tarvilon
