#pragma once
// Win32 counterpart of tests/support/modal_script.h: answers, in order, the
// modal windows the code under test opens, from inside their own message
// loops (a thread timer fires in every loop of the thread), and logs what
// the user saw and heard: each window as window_description.h describes
// it, and "beep". A window the script did not expect is logged and closed,
// and so is one still open a few seconds after its step (a key it ignores),
// so a wrong flow fails the test instead of hanging it.

#include <windows.h>

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/win32/window_description.h"
#include "toolkit/application.h"
#include "toolkit/win32/utf16.h"

namespace tarvilon::test::win32 {

using ModalStep = std::function<void(HWND)>;

// The modal window of this thread: the enabled, visible dialog-class window.
inline HWND ModalWindow() {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM result) -> BOOL {
            if (IsDialogWindow(window) && IsWindowVisible(window) && IsWindowEnabled(window)) {
                *reinterpret_cast<HWND*>(result) = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

class ModalScript {
public:
    explicit ModalScript(std::deque<ModalStep> steps) : steps_(std::move(steps)) {
        current_ = this;
        toolkit::TApplication::Instance().SetBeepHandler([this] { log_.push_back("beep"); });
        timer_ = SetTimer(nullptr, 0, 20, &ModalScript::Tick);
    }
    ~ModalScript() {
        KillTimer(nullptr, timer_);
        toolkit::TApplication::Instance().SetBeepHandler({});
        current_ = nullptr;
    }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    const std::vector<std::string>& Log() const { return log_; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        if (current_) current_->Poll();
    }

    // A window its step did not close (a key it ignores) is closed after
    // this long, so that the wrong step fails the test instead of hanging it.
    static constexpr ULONGLONG kStepTimeout = 3000;  // milliseconds

    static void Close(HWND modal) {
        PostMessageW(modal, WM_COMMAND, FileNameBox(modal) ? IDCANCEL : IDOK, 0);
        PostMessageW(modal, WM_CLOSE, 0, 0);
    }

    void Poll() {
        if (busy_) return;
        const HWND modal = ModalWindow();
        if (!modal) return;
        if (const auto handled = handled_.find(modal); handled != handled_.end()) {
            if (!closed_.count(modal) && GetTickCount64() - handled->second > kStepTimeout) {
                closed_.insert(modal);
                log_.push_back("(still open after its step, closed)");
                Close(modal);
            }
            return;
        }
        // Wait for the dialog to finish its own start (the file dialog fills
        // its lists at first): act one tick after it appears.
        if (modal != seen_) {
            seen_ = modal;
            return;
        }
        busy_ = true;
        handled_[modal] = GetTickCount64();
        log_.push_back(Describe(modal));
        if (steps_.empty()) {
            log_.push_back("(unexpected, closed)");
            closed_.insert(modal);
            Close(modal);
        } else {
            ModalStep step = std::move(steps_.front());
            steps_.pop_front();
            step(modal);
        }
        busy_ = false;
    }

    static inline ModalScript* current_ = nullptr;
    std::deque<ModalStep> steps_;
    std::vector<std::string> log_;
    std::map<HWND, ULONGLONG> handled_;  // when each window's step ran
    std::set<HWND> closed_;
    HWND seen_ = nullptr;
    UINT_PTR timer_ = 0;
    bool busy_ = false;
};

// In the file dialog: type the full path into the name box and press Open.
inline ModalStep Choose(const std::string& path) {
    return [path](HWND dialog) {
        SetWindowTextW(FileNameBox(dialog), toolkit::win32::Utf16(path).c_str());
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    };
}

// In the file dialog: press Cancel.
inline ModalStep Cancel() {
    return [](HWND dialog) {
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
    };
}

// A key pressed and released where the focus is, as the dialog's own loop
// reads it (with the character it types, if any).
inline void PressKey(HWND target, UINT key, wchar_t character = 0) {
    PostMessageW(target, WM_KEYDOWN, key, 1);
    if (character) PostMessageW(target, WM_CHAR, character, 1);
    PostMessageW(target, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
}

// In a message: press Enter (after `first`, if given).
inline ModalStep PressEnter(std::function<void()> first = {}) {
    return [first](HWND) {
        if (first) first();
        PressKey(GetFocus(), VK_RETURN, L'\r');
    };
}

// In the error box: press OK.
inline ModalStep ClickOk() {
    return [](HWND box) {
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
    };
}

}  // namespace tarvilon::test::win32
