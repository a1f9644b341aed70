// The form probe on Win32: the form's windows as the system has them.

#include "tests/support/form_probe.h"

#include <windows.h>

#include "toolkit/win32/peers.h"
#include "toolkit/win32/utf16.h"

namespace tarvilon::test {
namespace {

// A family's kind as a font request names it: a proportional face of a kind.
toolkit::TFontKind KindOf(BYTE pitchAndFamily) {
    if ((pitchAndFamily & 0x0F) != VARIABLE_PITCH) return toolkit::TFontKind::kAny;
    switch (pitchAndFamily & 0xF0) {
        case FF_ROMAN:
            return toolkit::TFontKind::kSerif;
        case FF_SWISS:
            return toolkit::TFontKind::kSansSerif;
        default:
            return toolkit::TFontKind::kAny;
    }
}

TShownFont FontOf(HWND window) {
    const auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    LOGFONTW logical{};
    if (!font || !GetObjectW(font, sizeof logical, &logical)) return {};
    return {toolkit::win32::Utf8(logical.lfFaceName),
            -logical.lfHeight,
            logical.lfWeight >= FW_BOLD,
            logical.lfItalic != 0,
            logical.lfUnderline != 0,
            KindOf(logical.lfPitchAndFamily)};
}

std::wstring TextOf(HWND window) {
    // One more than the length leaves room for the terminating null. The reported length may
    // exceed the real one, so the text is then cut to the count actually copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

}  // namespace

toolkit::TBounds ShownWindow(const toolkit::TForm& form) {
    RECT outer{}, client{};
    GetWindowRect(form.Peer().window, &outer);
    // The position is the outer frame's, on the screen, but the size is that of the client area,
    // without borders and title bar.
    GetClientRect(form.Peer().window, &client);
    return {outer.left, outer.top, client.right - client.left, client.bottom - client.top};
}

TShownFont ShownWindowFont(const toolkit::TForm& form) { return FontOf(form.Peer().window); }

toolkit::TBounds ShownBounds(const toolkit::TControl& control) {
    const HWND window = control.Peer().window;
    RECT r{};
    GetWindowRect(window, &r);
    // The rectangle is mapped as two points from the screen to the parent's client area: with that
    // area starting at (100, 100), a control at (130, 150) on the screen is at (30, 50).
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

TShownFont ShownFont(const toolkit::TControl& control) { return FontOf(control.Peer().window); }

TShownSize ShownTextSize(const toolkit::TControl& control) {
    const HWND window = control.Peer().window;
    const HDC dc = GetDC(window);
    // A DC from GetDC starts with the system font, so the control's own is selected before
    // measuring, and the former one put back before the DC is released.
    const HGDIOBJ before = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
    const std::wstring text = TextOf(window);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, before);
    ReleaseDC(window, dc);
    return {size.cx, size.cy};
}

bool ShowsHandCursor(const toolkit::TControl& control) {
    const HWND window = control.Peer().window;
    // A child window's default handling passes WM_SETCURSOR to its parent with the child in
    // wParam; this sends the parent that message directly, without moving the mouse. Being sent,
    // it is handled before GetCursor is asked.
    SendMessageW(GetParent(window), WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return GetCursor() == LoadCursorW(nullptr, IDC_HAND);
}

std::vector<std::string> ShownTabOrder(const toolkit::TForm& form) {
    const HWND window = form.Peer().window;
    std::vector<std::string> order;
    // The first tab stop in z-order, which is where Tab starts from.
    HWND first = GetWindow(window, GW_CHILD);
    while (first && !(GetWindowLongPtrW(first, GWL_STYLE) & WS_TABSTOP)) first = GetWindow(first, GW_HWNDNEXT);
    // GetNextDlgTabItem wraps round, so the walk ends on meeting `first` again. The size check
    // ends a walk that keeps passing the form's controls without returning to `first`. With no tab
    // stop the order is empty.
    for (HWND next = first; next;) {
        for (const auto& control : form.Controls())
            if (control->Peer().window == next) order.emplace_back(control->Name());
        next = GetNextDlgTabItem(window, next, FALSE);
        if (next == first || order.size() > form.Controls().size()) break;
    }
    return order;
}

void ProcessEvents() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) toolkit::win32::Dispatch(message);
}

bool WaitUntilActive(const toolkit::TForm& form) {
    const ULONGLONG giveUpAt = GetTickCount64() + 5000;
    for (;;) {
        // Waiting messages are handled before each look, since activation may depend on them; the
        // 50 ms limit below makes the loop look again even if none comes.
        ProcessEvents();
        if (GetActiveWindow() == form.Peer().window) return true;
        if (GetTickCount64() >= giveUpAt) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);  // until a message comes, at most 50 ms
    }
}

std::string FocusedControl(const toolkit::TForm& form) {
    // GetFocus sees only the calling thread's windows, so this has to run on the form's thread.
    const HWND focused = GetFocus();
    for (const auto& control : form.Controls())
        if (control->Peer().window == focused) return std::string(control->Name());
    return {};
}

void PressTab(const toolkit::TForm& form) {
    const HWND focused = GetFocus();
    const HWND target = focused ? focused : form.Peer().window;
    // Posted rather than sent: a sent key would go straight to the window procedure and bypass
    // Dispatch.
    PostMessageW(target, WM_KEYDOWN, VK_TAB, 1);
    // Bits 31 and 30 mark a key being released that was down before; the low 1 is the repeat
    // count.
    PostMessageW(target, WM_KEYUP, VK_TAB, static_cast<LPARAM>(0xC0000001u));
    ProcessEvents();
}

// BM_CLICK is the button's own press and release of the mouse button.
void Click(const toolkit::TControl& control) {
    SendMessageW(control.Peer().window, BM_CLICK, 0, 0);
    ProcessEvents();
}

}  // namespace tarvilon::test
