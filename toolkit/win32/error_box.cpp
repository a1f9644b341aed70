// The error box on Win32: the system's message box.

#include <windows.h>

#include "toolkit/messages.h"
#include "toolkit/placement.h"
#include "toolkit/win32/peers.h"
#include "toolkit/win32/utf16.h"

namespace tarvilon::toolkit {
namespace {

// The box is placed as it is first activated, in the middle of the main
// window's screen: a hook of this thread for that one moment.
struct TPlacement {
    HHOOK hook = nullptr;
    HWND screenOf = nullptr;
};
thread_local TPlacement placement;

LRESULT CALLBACK PlaceOnActivate(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        const HWND box = reinterpret_cast<HWND>(wParam);
        RECT r{};
        GetWindowRect(box, &r);
        const TPoint place = MessageTopLeft(win32::WorkAreaOf(placement.screenOf), r.right - r.left, r.bottom - r.top);
        SetWindowPos(box, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        const HHOOK hook = placement.hook;
        placement.hook = nullptr;
        UnhookWindowsHookEx(hook);
        return 0;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

void ShowErrorBox(const std::string& title, const std::string& failureText) {
    placement.screenOf = win32::DialogOwner();
    placement.hook = SetWindowsHookExW(WH_CBT, PlaceOnActivate, nullptr, GetCurrentThreadId());
    // No owner and task-modal: every window of the program is disabled while
    // the box is open.
    MessageBoxW(nullptr, win32::Utf16(ErrorBoxText(failureText)).c_str(), win32::Utf16(title).c_str(),
                MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
    if (placement.hook) UnhookWindowsHookEx(placement.hook);
    placement.hook = nullptr;
}

}  // namespace tarvilon::toolkit
