#include "runtime/win32/windows_file_name.h"

#include <windows.h>

#include "runtime/win32/utf16.h"

namespace tarvilon::win32 {
namespace {

constexpr std::wstring_view kExtendedPrefix = L"\\\\?\\";
constexpr std::wstring_view kDevicePrefix = L"\\\\.\\";
constexpr std::wstring_view kUncPrefix = L"\\\\";
constexpr std::wstring_view kExtendedUncPrefix = L"\\\\?\\UNC\\";

}  // namespace

std::optional<std::wstring> FullPath(const std::wstring& name) {
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetFullPathNameW(name.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) return std::nullopt;
        if (length < full.size()) {  // the length without the NUL
            full.resize(length);
            return full;
        }
        full.resize(length);  // the size needed, with the NUL; the folder may change meanwhile
    }
}

std::wstring ExtendedLengthPath(std::wstring_view fullPath) {
    if (fullPath.starts_with(kExtendedPrefix) || fullPath.starts_with(kDevicePrefix)) {
        return std::wstring(fullPath);
    }
    if (fullPath.starts_with(kUncPrefix)) {
        return std::wstring(kExtendedUncPrefix) + std::wstring(fullPath.substr(kUncPrefix.size()));
    }
    return std::wstring(kExtendedPrefix) + std::wstring(fullPath);
}

std::optional<std::wstring> WindowsFileName(std::string_view name) {
    std::optional<std::wstring> wide;
    if (name.find('\0') == std::string_view::npos) wide = Utf16FromUtf8(name);
    if (!wide) {
        ::SetLastError(ERROR_INVALID_NAME);
        return std::nullopt;
    }
    if (wide->starts_with(kExtendedPrefix) || wide->starts_with(kDevicePrefix)) return wide;
    // The limit holds for the full path, so a short name in a deep folder
    // needs the long form too. Where the system cannot make it full, the
    // call with the name as it is will report why.
    const std::optional<std::wstring> full = FullPath(*wide);
    if (!full || full->size() < MAX_PATH) return wide;
    return ExtendedLengthPath(*full);
}

}  // namespace tarvilon::win32
