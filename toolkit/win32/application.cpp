// The application on Win32: its own window for the taskbar button, the
// message loop with the dialog manager's keys, the system beep, and COM for
// the system's services that need it (the controls' accessible names).

#include <windows.h>
#include <objbase.h>

#include "toolkit/application.h"
#include "toolkit/backend.h"
#include "toolkit/form.h"
#include "toolkit/win32/peers.h"
#include "toolkit/win32/utf16.h"

namespace tarvilon::toolkit {
namespace {

constexpr wchar_t kApplicationClass[] = L"TApplication";

// The forms the application window owns follow it: a form's minimize button
// minimizes the application (which hides them), the taskbar button restores
// it, and activating it hands the keyboard to the form that had it.
LRESULT CALLBACK ApplicationProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE && !IsIconic(window)) {
                HWND target = GetLastActivePopup(window);
                if (target == window) {
                    TForm* main = TApplication::Instance().MainForm();
                    target = main ? main->Peer().window : nullptr;
                }
                if (target && target != window) {
                    SetActiveWindow(IsWindowEnabled(target) ? target : GetLastActivePopup(target));
                    return 0;
                }
            }
            break;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_CLOSE) {
                // Close on the taskbar button closes the main form.
                if (TForm* main = TApplication::Instance().MainForm(); main && main->Peer().window)
                    PostMessageW(main->Peer().window, WM_CLOSE, 0, 0);
                return 0;
            }
            break;
        case WM_CLOSE:
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterApplicationClass(HINSTANCE instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = ApplicationProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    windowClass.hIconSm = windowClass.hIcon;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kApplicationClass;
    RegisterClassExW(&windowClass);
}

}  // namespace

void TPeerDeleter::operator()(TApplicationPeer* peer) const noexcept {
    if (peer->window) DestroyWindow(peer->window);
    if (peer->comStarted) CoUninitialize();
    delete peer;
}

TPeerPtr<TApplicationPeer> NewApplicationPeer(TApplication& application, int&, char**) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    RegisterApplicationClass(instance);
    TPeerPtr<TApplicationPeer> peer(new TApplicationPeer(application));
    // The thread of the windows is a single-threaded apartment, as the
    // shell's and the accessibility services' objects expect.
    peer->comStarted = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
    // Shown but of no size, so only its taskbar button is seen.
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2;
    const int y = GetSystemMetrics(SM_CYSCREEN) / 2;
    peer->window = CreateWindowExW(0, kApplicationClass, L"",
                                   WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, x, y, 0, 0,
                                   nullptr, nullptr, instance, nullptr);
    return peer;
}

void ApplyTitle(TApplicationPeer& peer, const std::string& title) {
    SetWindowTextW(peer.window, win32::Utf16(title).c_str());
}

int RunMessageLoop(TApplicationPeer& peer, TForm* mainForm) {
    if (!mainForm) return 0;
    mainForm->Show();
    ShowWindow(peer.window, SW_SHOWNOACTIVATE);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) win32::Dispatch(message);
    return static_cast<int>(message.wParam);
}

void SystemBeep() { MessageBeep(MB_OK); }

namespace win32 {

void Dispatch(MSG& message) {
    // Tab, the arrows, Enter, Space and Esc as the dialog manager gives them,
    // in whichever form the message is for.
    const HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    if (root && FormOf(root) && IsDialogMessageW(root, &message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

HWND DialogOwner() {
    TForm* main = TApplication::Instance().MainForm();
    return main && main->Visible() ? main->Peer().window : nullptr;
}

TBounds WorkAreaOf(HWND window) {
    const HMONITOR monitor = window ? MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST)
                                    : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(monitor, &info);
    const RECT& r = info.rcWork;
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

}  // namespace win32
}  // namespace tarvilon::toolkit
