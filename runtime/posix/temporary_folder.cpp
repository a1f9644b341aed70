/*
 * Gives the fixed system folder, and the user's own only where TMPDIR is set and not empty.
 */
#include "runtime/system/temporary_folder.h"

#include <cstdlib>

namespace tarvilon {

std::string SystemTemporaryFolder() { return "/tmp"; }

std::optional<std::string> UsersTemporaryFolder() {
    const char* tmpdir = std::getenv("TMPDIR");
    if (!tmpdir || !*tmpdir) return std::nullopt;
    return tmpdir;
}

}  // namespace tarvilon
