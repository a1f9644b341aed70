// The user at the window on Win32: the Win32 modal script
// (tests/support/win32/modal_script.h) answering the system's dialogs and
// boxes from inside their own message loops.

#include "tests/support/user_script.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/win32/modal_script.h"
#include "toolkit/win32/peers.h"

namespace tarvilon::test {
namespace user {

struct ModalWindow {
    HWND window;
};

namespace {

Step Over(win32::ModalStep step) {
    return [step = std::move(step)](ModalWindow& window) { step(window.window); };
}

}  // namespace

Step Choose(const std::string& path) { return Over(win32::Choose(path)); }

// The system's dialog takes any name whole in its name box: choosing a file
// is typing it.
Step TypeWholeName(const std::string& path) { return Over(win32::Choose(path)); }

Step Cancel() { return Over(win32::Cancel()); }

Step PressEnter(std::function<void()> first) { return Over(win32::PressEnter(std::move(first))); }

Step ClickOk(std::function<void()> first) {
    return Over([first = std::move(first)](HWND box) {
        if (first) first();
        win32::ClickOk()(box);
    });
}

}  // namespace user

namespace {

void ProcessMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) toolkit::win32::Dispatch(message);
}

// Waits, at most five seconds, until `done` holds, handling the thread's
// messages meanwhile.
template <typename Condition>
bool WaitFor(Condition done) {
    const ULONGLONG giveUpAt = GetTickCount64() + 5000;
    for (;;) {
        ProcessMessages();
        if (done()) return true;
        if (GetTickCount64() >= giveUpAt) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);  // until a message comes, at most 50 ms
    }
}

}  // namespace

void ShowAndWait(toolkit::TForm& form) {
    form.Show();
    const HWND window = form.Peer().window;
    EXPECT_TRUE(WaitFor([window] { return IsWindowVisible(window) != FALSE; }));
}

Transcript ClickAnswering(const toolkit::TButton& button, std::deque<user::Step> steps, std::source_location) {
    std::deque<win32::ModalStep> win32Steps;
    for (user::Step& step : steps)
        win32Steps.push_back([step = std::move(step)](HWND handle) {
            user::ModalWindow window{handle};
            step(window);
        });
    win32::ModalScript script(std::move(win32Steps));
    // BM_CLICK is the button's own press and release of the mouse button;
    // it returns when the command has ended.
    SendMessageW(button.Peer().window, BM_CLICK, 0, 0);
    return Transcript(script.Log().begin(), script.Log().end());
}

bool TakesInput(const toolkit::TForm& form) { return IsWindowEnabled(form.Peer().window) != FALSE; }

bool NoWindowIsLeft() {
    return WaitFor([] {
        bool any = false;
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND window, LPARAM found) -> BOOL {
                if (!IsWindowVisible(window)) return TRUE;
                *reinterpret_cast<bool*>(found) = true;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&any));
        return !any;
    });
}

}  // namespace tarvilon::test
