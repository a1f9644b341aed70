// The message probe on Win32: the box's windows as the system has them.

#include "tests/support/message_probe.h"

#include <windows.h>

#include <string>

#include "tests/support/win32/window_description.h"
#include "toolkit/messages.h"

namespace tarvilon::test {
namespace {

// The probe's reading, for the timer that runs in the box's own loop.
thread_local TShownMessage* reading = nullptr;

int DrawnWidth(HWND window, HFONT font, const std::wstring& text) {
    const HDC dc = GetDC(window);
    const HGDIOBJ before = SelectObject(dc, font);
    RECT r{};
    // DT_CALCRECT measures without drawing, and for several lines gives the width of the widest.
    // DT_NOPREFIX counts an ampersand as a character rather than as an underline mark.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(dc, before);
    ReleaseDC(window, dc);
    return r.right - r.left;
}

std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

void CALLBACK Look(HWND, UINT, UINT_PTR timer, DWORD) {
    const HWND box = GetActiveWindow();
    const HWND text = box ? GetDlgItem(box, win32::kInformationTextId) : nullptr;
    if (!text || !IsWindowVisible(box) || !reading) return;
    // Read once the box has its size: the system may show a dialog before
    // the layout has sized it, and a loaded machine lets the timer in there.
    RECT client{}, textRect{};
    GetClientRect(box, &client);
    GetWindowRect(text, &textRect);
    if (client.right <= 1 || textRect.right <= textRect.left) return;
    KillTimer(nullptr, timer);
    TShownMessage& seen = *reading;
    seen.shown = true;
    seen.clientWidth = client.right;
    const UINT dpi = GetDpiForWindow(box);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi ? dpi : 96);
    const HFONT captionFont = CreateFontIndirectW(&metrics.lfCaptionFont);
    seen.captionWidth = DrawnWidth(box, captionFont, WindowText(box));
    DeleteObject(captionFont);
    seen.titleBarParts = 3 * metrics.iCaptionWidth + GetSystemMetrics(SM_CXSMICON);
    seen.textWidth = textRect.right - textRect.left;
    const auto textFont = reinterpret_cast<HFONT>(SendMessageW(text, WM_GETFONT, 0, 0));
    seen.lineWidth = DrawnWidth(text, textFont, WindowText(text));
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(box, MONITOR_DEFAULTTOPRIMARY), &monitor);
    seen.screenWidth = monitor.rcMonitor.right - monitor.rcMonitor.left;
    PostMessageW(box, WM_COMMAND, IDYES, 0);
}

}  // namespace

TShownMessage ShowMessage(const std::string& message) {
    TShownMessage seen;
    // Set before the timer starts, because Look does nothing without it, and cleared before `seen`
    // goes out of scope.
    reading = &seen;
    // A timer without a window gets its id from the system, so the returned id is the one to kill.
    // Its ticks come while the call below runs the box's message loop.
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, Look);
    toolkit::ShowInformationMessage(message);
    // Look has normally stopped the timer already; this covers a box that closed before it was
    // read, for which Look never set `shown`.
    KillTimer(nullptr, timer);
    reading = nullptr;
    return seen;
}

}  // namespace tarvilon::test
