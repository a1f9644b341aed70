#pragma once
// What a user sees of the program's windows on Win32, read with window
// messages: the same from the program's own thread (the modal script) and
// from another process (the probe the test of the real program uses), since
// the system carries WM_GETTEXT across processes. A modal window is described
// as the test logs read it: "file dialog", "error <caption>: <text>",
// "<caption>: <text>" for the information message.

#include <windows.h>

#include <string>
#include <string_view>

#include "toolkit/win32/utf16.h"

namespace tarvilon::test::win32 {

constexpr int kMessageBoxTextId = 0xFFFF;  // the text of the system's message box
constexpr int kInformationTextId = 100;    // the text of the information message
constexpr int kFileNameBoxId = 0x47C;      // cmb13: the explorer dialog's file name box
constexpr int kFileNameEditId = 0x480;     // edt1: the same in dialogs without the combo box

// A window that does not answer within a second reads as empty, so that a
// hung program fails the test instead of hanging it.
inline std::string TextOf(HWND window) {
    if (!window) return {};
    constexpr UINT kAnswerWithin = 1000;
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kAnswerWithin, &length)) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                             kAnswerWithin, &copied))
        return {};
    text.resize(static_cast<std::size_t>(copied));
    return toolkit::win32::Utf8(text);
}

inline std::string ClassOf(HWND window) {
    wchar_t name[64]{};
    GetClassNameW(window, name, 64);
    return toolkit::win32::Utf8(name);
}

inline bool IsDialogWindow(HWND window) { return ClassOf(window) == "#32770"; }

inline HWND FileNameBox(HWND dialog) {
    if (HWND box = GetDlgItem(dialog, kFileNameBoxId)) return box;
    return GetDlgItem(dialog, kFileNameEditId);
}

enum class ModalKind { kFileDialog, kErrorBox, kInformation, kOther };

inline ModalKind KindOf(HWND window) {
    if (FileNameBox(window)) return ModalKind::kFileDialog;
    if (GetDlgItem(window, kMessageBoxTextId)) return ModalKind::kErrorBox;
    if (GetDlgItem(window, kInformationTextId)) return ModalKind::kInformation;
    return ModalKind::kOther;
}

inline std::string Describe(HWND window) {
    switch (KindOf(window)) {
        case ModalKind::kFileDialog:
            return "file dialog";
        case ModalKind::kErrorBox:
            return "error " + TextOf(window) + ": " + TextOf(GetDlgItem(window, kMessageBoxTextId));
        case ModalKind::kInformation:
            return TextOf(window) + ": " + TextOf(GetDlgItem(window, kInformationTextId));
        case ModalKind::kOther:
            break;
    }
    return "window " + TextOf(window);
}

}  // namespace tarvilon::test::win32
