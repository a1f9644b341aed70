#pragma once
// Where temporary files go when their own place cannot take them. One file
// per system: runtime/posix/, runtime/win32/temporary_folder.cpp.

#include <optional>
#include <string>

namespace tarvilon {

// The system's folder for temporary files: POSIX /tmp; Windows the one
// GetTempPathW names (from TMP, TEMP, USERPROFILE or the Windows folder),
// the current folder where it names none.
std::string SystemTemporaryFolder();

// The folder the user's environment names for them, if it names one: POSIX
// $TMPDIR; Windows the system's, which TMP and TEMP name.
std::optional<std::string> UsersTemporaryFolder();

}  // namespace tarvilon
