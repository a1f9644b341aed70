#pragma once
// UTF-8, the program's text inside, to UTF-16, the text of the wide Win32
// calls, and back. Only the Windows layers include this.

#include <optional>
#include <string>
#include <string_view>

namespace tarvilon::win32 {

// No value when the text is not valid UTF-8 (an overlong form, a surrogate, a
// stray continuation byte...): a name is never guessed at.
std::optional<std::wstring> Utf16FromUtf8(std::string_view text);

// No value when the text holds an unpaired surrogate.
std::optional<std::string> Utf8FromUtf16(std::wstring_view text);

}  // namespace tarvilon::win32
