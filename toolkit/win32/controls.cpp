// The controls' texts on Win32.

#include <windows.h>

#include "toolkit/controls.h"
#include "toolkit/win32/peers.h"
#include "toolkit/win32/utf16.h"

namespace tarvilon::toolkit {
namespace {

std::string TextOf(const TControl& control) {
    const HWND window = control.Peer().window;
    // WM_NCDESTROY nulls the handle, so a control that outlives its form's window reads as empty.
    if (!window) return {};
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    // The buffer has room for the terminating null, which the returned count leaves out: "abc"
    // takes 4 characters and is cut to 3.
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return win32::Utf8(text);
}

}  // namespace

std::string TButton::Caption() const { return TextOf(*this); }

std::string TEdit::Text() const { return TextOf(*this); }

void TEdit::SetText(const std::string& text) {
    // Once the window is gone the text is dropped, not kept.
    if (Peer().window) SetWindowTextW(Peer().window, win32::Utf16(text).c_str());
}

std::string TLabel::Caption() const { return TextOf(*this); }

}  // namespace tarvilon::toolkit
