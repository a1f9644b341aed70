#include "runtime/system/temporary_folder.h"

#include <windows.h>

#include "runtime/win32/utf16.h"

namespace tarvilon {
namespace {

// GetTempPathW: TMP, TEMP, USERPROFILE or the Windows folder, as the system
// chooses.
std::optional<std::string> TemporaryPath() {
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH) return std::nullopt;
    return win32::Utf8FromUtf16(std::wstring_view(folder, length));
}

}  // namespace

std::string SystemTemporaryFolder() { return TemporaryPath().value_or("."); }

std::optional<std::string> UsersTemporaryFolder() { return TemporaryPath(); }

}  // namespace tarvilon
