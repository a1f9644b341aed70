#include "runtime/system/system_words.h"

#include <string.h>
#include <windows.h>

#include "runtime/win32/utf16.h"

namespace tarvilon {
namespace {

// The system's message for its own code, in the user's interface language,
// else in English (US, then any English), without the line break and full
// stop it ends with.
std::optional<std::string> WindowsWords(int errorCode) {
    const WORD languages[] = {::GetUserDefaultUILanguage(), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                              MAKELANGID(LANG_ENGLISH, SUBLANG_NEUTRAL)};
    for (const WORD language : languages) {
        wchar_t buffer[512];
        const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                              static_cast<DWORD>(errorCode), language, buffer,
                                              static_cast<DWORD>(std::size(buffer)), nullptr);
        if (length == 0) continue;
        std::wstring_view words(buffer, length);
        while (!words.empty() &&
               (words.back() == L'\n' || words.back() == L'\r' || words.back() == L' ' || words.back() == L'.'))
            words.remove_suffix(1);
        if (words.empty()) return std::nullopt;
        return win32::Utf8FromUtf16(words);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> SystemWords(int errorCode, ErrorCodeKind kind) {
    if (kind == ErrorCodeKind::kWindows) return WindowsWords(errorCode);
    // The C library's words are English in every language; an unknown
    // number has none.
    const std::string words = ::strerror(errorCode);
    if (words.starts_with("Unknown error")) return std::nullopt;
    return words;
}

}  // namespace tarvilon
