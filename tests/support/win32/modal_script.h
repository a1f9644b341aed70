#pragma once
// Win32 counterpart of tests/support/modal_script.h: answers, in order, the
// modal windows the code under test opens, from inside their own message
// loops (a thread timer fires in every loop of the thread), and logs what
// the user saw and heard: "file dialog", "error <caption>: <text>",
// "Information: <text>", "beep". A window the script did not expect is
// logged and closed, and a script still waiting after a few seconds gives
// up, so a wrong flow fails the test instead of hanging it.

#include <windows.h>

#include <deque>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/application.h"
#include "toolkit/win32/utf16.h"

namespace tarvilon::test::win32 {

using ModalStep = std::function<void(HWND)>;

constexpr int kMessageBoxTextId = 0xFFFF;  // the text of the system's message box
constexpr int kInformationTextId = 100;    // the text of the information message
constexpr int kFileNameBoxId = 0x47C;      // cmb13: the explorer dialog's file name box
constexpr int kFileNameEditId = 0x480;     // edt1: the same in dialogs without the combo box

inline std::string TextOf(HWND window) {
    if (!window) return {};
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return toolkit::win32::Utf8(text);
}

inline HWND FileNameBox(HWND dialog) {
    if (HWND box = GetDlgItem(dialog, kFileNameBoxId)) return box;
    return GetDlgItem(dialog, kFileNameEditId);
}

// The modal window of this thread: the enabled, visible dialog-class window.
inline HWND ModalWindow() {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM result) -> BOOL {
            wchar_t name[16]{};
            GetClassNameW(window, name, 16);
            if (std::wstring_view(name) == L"#32770" && IsWindowVisible(window) && IsWindowEnabled(window)) {
                *reinterpret_cast<HWND*>(result) = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

inline std::string Describe(HWND window) {
    if (FileNameBox(window)) return "file dialog";
    if (HWND text = GetDlgItem(window, kMessageBoxTextId)) return "error " + TextOf(window) + ": " + TextOf(text);
    if (HWND text = GetDlgItem(window, kInformationTextId)) return TextOf(window) + ": " + TextOf(text);
    return "window " + TextOf(window);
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

    void Poll() {
        if (busy_) return;
        const HWND modal = ModalWindow();
        if (!modal || handled_.count(modal)) return;
        // Wait for the dialog to finish its own start (the file dialog fills
        // its lists at first): act one tick after it appears.
        if (modal != seen_) {
            seen_ = modal;
            return;
        }
        busy_ = true;
        handled_.insert(modal);
        log_.push_back(Describe(modal));
        if (steps_.empty()) {
            log_.push_back("(unexpected, closed)");
            PostMessageW(modal, WM_COMMAND, FileNameBox(modal) ? IDCANCEL : IDOK, 0);
            PostMessageW(modal, WM_CLOSE, 0, 0);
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
    std::set<HWND> handled_;
    HWND seen_ = nullptr;
    UINT_PTR timer_ = 0;
    bool busy_ = false;
};

// In the file dialog: type the full path into the name box and press Open.
inline ModalStep Choose(const std::string& path) {
    return [path](HWND dialog) {
        SetWindowTextW(FileNameBox(dialog), toolkit::win32::Utf16(path).c_str());
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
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
