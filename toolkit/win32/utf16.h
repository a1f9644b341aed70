#pragma once
// Texts are UTF-8 inside the program and UTF-16 at the Win32 call. The
// conversion is the run-time layer's one strict pair (runtime/win32/utf16.h);
// these two say only what a window does with a text that does not convert.
// The program's own texts always do. A text the system hands back (a
// control's, a chosen file's name) may hold a lone surrogate, which has no
// UTF-8 form: it reads as U+FFFD there, as the system itself draws it.

#include <string>
#include <string_view>

namespace tarvilon::toolkit::win32 {

std::wstring Utf16(std::string_view utf8);
std::string Utf8(std::wstring_view utf16);

}  // namespace tarvilon::toolkit::win32
