#pragma once
// Texts are UTF-8 inside the program and UTF-16 at the Win32 call; these two
// are the only conversions between them.

#include <string>
#include <string_view>

namespace tarvilon::toolkit::win32 {

std::wstring Utf16(std::string_view utf8);
std::string Utf8(std::wstring_view utf16);

}  // namespace tarvilon::toolkit::win32
