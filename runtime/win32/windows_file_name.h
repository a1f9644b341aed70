#pragma once
// File names: UTF-8 inside the program, UTF-16 at the wide Win32 calls.

#include <optional>
#include <string>
#include <string_view>

namespace tarvilon::win32 {

// The name to hand CreateFileW and the other wide calls for a UTF-8 file name:
// its UTF-16 form, or the \\?\ form of its full path when that is too long
// for the plain one (MAX_PATH characters and more). A name that is not UTF-8,
// or holds a NUL, names no file: no value, the last error ERROR_INVALID_NAME.
std::optional<std::wstring> WindowsFileName(std::string_view name);

// The name made absolute against the current folder, "." and ".." resolved,
// "/" made "\" (GetFullPathNameW), however long; no value when the system
// cannot say, the last error telling why.
std::optional<std::wstring> FullPath(const std::wstring& name);

// The \\?\ form of a full path as FullPath gives it: C:\a becomes
// \\?\C:\a, \\server\share\a becomes \\?\UNC\server\share\a; a device name
// (\\.\NUL) and a name already in that form stay as they are.
std::wstring ExtendedLengthPath(std::wstring_view fullPath);

}  // namespace tarvilon::win32
