// The error box on Win32: the system's message box.

#include <windows.h>

#include "toolkit/messages.h"
#include "toolkit/placement.h"
#include "toolkit/win32/peers.h"
#include "toolkit/win32/utf16.h"

namespace tarvilon::toolkit {
namespace {

// The box is placed once it has laid itself out, in the middle of the main
// window's screen: a hook of this thread sees the box made, and the box's
// own window procedure is wrapped for its first message, WM_INITDIALOG,
// where the system sizes it and puts it where it would have it (wine there
// centres it on the screen it was made on, after any earlier move).
struct TPlacement {
    HHOOK hook = nullptr;
    HWND screenOf = nullptr;
    WNDPROC boxProcedure = nullptr;
};
thread_local TPlacement placement;

void StopWatching() {
    if (placement.hook) UnhookWindowsHookEx(placement.hook);
    placement.hook = nullptr;
}

LRESULT CALLBACK PlaceAfterLayout(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    const WNDPROC own = placement.boxProcedure;
    const LRESULT result = CallWindowProcW(own, box, message, wParam, lParam);
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
        RECT r{};
        GetWindowRect(box, &r);
        const TPoint place = MessageTopLeft(win32::WorkAreaOf(placement.screenOf), r.right - r.left, r.bottom - r.top);
        SetWindowPos(box, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return result;
}

LRESULT CALLBACK WrapTheBox(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        // The first window the message box makes is the box, a dialog.
        const HWND box = reinterpret_cast<HWND>(wParam);
        StopWatching();
        placement.boxProcedure = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PlaceAfterLayout)));
        return 0;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

void ShowErrorBox(const std::string& title, const std::string& failureText) {
    placement.screenOf = win32::DialogOwner();
    placement.hook = SetWindowsHookExW(WH_CBT, WrapTheBox, nullptr, GetCurrentThreadId());
    // No owner and task-modal: every window of the program is disabled while
    // the box is open.
    MessageBoxW(nullptr, win32::Utf16(ErrorBoxText(failureText)).c_str(), win32::Utf16(title).c_str(),
                MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
    StopWatching();
}

}  // namespace tarvilon::toolkit
