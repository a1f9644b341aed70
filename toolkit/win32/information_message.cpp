// The information message on Win32: a dialog of its own, since the system's
// message box has no box with one "Yes" button, and its Esc and close box
// would both answer it.

#include <windows.h>
#include <uxtheme.h>

#include <cstdint>
#include <vector>

#include "toolkit/layout_scale.h"
#include "toolkit/message_layout.h"
#include "toolkit/messages.h"
#include "toolkit/win32/peers.h"
#include "toolkit/win32/utf16.h"

namespace tarvilon::toolkit {
namespace {

constexpr int kTextId = 100;
constexpr int kIconId = 101;

struct TMessageDialog {
    std::wstring message;
    HFONT font = nullptr;
};

int Dpi(HWND window) {
    const UINT dpi = GetDpiForWindow(window);
    return dpi ? static_cast<int>(dpi) : kDesignedPixelsPerInch;
}

SIZE DrawnSize(HWND window, HFONT font, const std::wstring& text, int width, UINT format) {
    const HDC dc = GetDC(window);
    const HGDIOBJ before = SelectObject(dc, font);
    RECT r{0, 0, width, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | format);
    SelectObject(dc, before);
    ReleaseDC(window, dc);
    return {r.right - r.left, r.bottom - r.top};
}

HWND AddChild(HWND dialog, const wchar_t* windowClass, const wchar_t* text, DWORD style, int id, HFONT font) {
    const HWND child =
        CreateWindowExW(0, windowClass, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, dialog,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    SetWindowTheme(child, L"", L"");
    if (font) SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return child;
}

void Layout(HWND dialog, TMessageDialog& state) {
    const int dpi = Dpi(dialog);
    const auto px = [dpi](int designed) { return MulDiv(designed, dpi, kDesignedPixelsPerInch); };

    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, static_cast<UINT>(dpi));
    state.font = CreateFontIndirectW(&metrics.lfMessageFont);  // the system's message font

    const HWND icon = AddChild(dialog, L"STATIC", nullptr, SS_ICON, kIconId, nullptr);
    SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, IDI_INFORMATION)), 0);
    const HWND text = AddChild(dialog, L"STATIC", state.message.c_str(), SS_LEFT | SS_NOPREFIX, kTextId, state.font);
    const HWND yes = AddChild(dialog, L"BUTTON", L"&Yes", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, IDYES, state.font);

    // The shared rule (message_layout.h) in the system's measures: Windows'
    // margin and gap of 12 and button of 75 x 23 at 96 dpi, the caption in
    // the caption font beside three caption buttons and the window icon.
    TMessageMeasures measures;
    measures.margin = px(12);
    measures.gap = px(12);
    const HFONT captionFont = CreateFontIndirectW(&metrics.lfCaptionFont);
    measures.captionWidth = DrawnSize(dialog, captionFont, L"Information", 0, DT_SINGLELINE).cx;
    DeleteObject(captionFont);
    measures.captionFurniture = 3 * metrics.iCaptionWidth + px(24);
    measures.textWidth = DrawnSize(dialog, state.font, state.message, 0, 0).cx;
    measures.icon = {GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)};
    measures.button = {px(75), px(23)};
    measures.screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const TMessageBoxLayout layout = LayOutMessageBox(measures, [&](int width) {
        return static_cast<int>(DrawnSize(dialog, state.font, state.message, width, DT_WORDBREAK).cy);
    });

    // A static draws its icon or text at its top left: each takes its part.
    const auto place = [](HWND child, const TBounds& b) {
        SetWindowPos(child, nullptr, b.left, b.top, b.width, b.height, SWP_NOZORDER);
    };
    place(icon, layout.icon);
    place(text, layout.text);
    place(yes, layout.button);

    RECT outer{0, 0, layout.client.width, layout.client.height};
    AdjustWindowRectExForDpi(&outer, static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
                             static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE)), static_cast<UINT>(dpi));
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    const TPoint topLeft = layout.TopLeft(win32::WorkAreaOf(GetWindow(dialog, GW_OWNER)), width - layout.client.width,
                                          height - layout.client.height);
    SetWindowPos(dialog, nullptr, topLeft.x, topLeft.y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);

    SendMessageW(dialog, DM_SETDEFID, IDYES, 0);
    SetFocus(yes);
}

INT_PTR CALLBACK MessageProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* state = reinterpret_cast<TMessageDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG:
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            Layout(dialog, *reinterpret_cast<TMessageDialog*>(lParam));
            return FALSE;  // the focus is set: on Yes
        case WM_COMMAND:
            // Enter, Space, Y and a click answer Yes; Esc (IDCANCEL) does nothing.
            if (LOWORD(wParam) == IDYES) EndDialog(dialog, IDYES);
            return TRUE;
        case WM_CLOSE:  // the close box, Alt+F4
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        case WM_DESTROY:
            if (state && state->font) DeleteObject(state->font);
            if (state) state->font = nullptr;
            return FALSE;
        default:
            return FALSE;
    }
}

// A dialog template with no controls (they are made at WM_INITDIALOG): the
// style, no menu, the standard class and the caption.
std::vector<std::uint16_t> Template() {
    std::vector<std::uint16_t> words(sizeof(DLGTEMPLATE) / 2, 0);
    auto* header = reinterpret_cast<DLGTEMPLATE*>(words.data());
    header->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    header->dwExtendedStyle = 0;
    header->cdit = 0;
    words.push_back(0);  // no menu
    words.push_back(0);  // the dialog class
    for (const wchar_t c : std::wstring_view(L"Information")) words.push_back(static_cast<std::uint16_t>(c));
    words.push_back(0);
    return words;
}

}  // namespace

void ShowInformationMessage(const std::string& message) {
    TMessageDialog state{win32::Utf16(message)};
    const std::vector<std::uint16_t> words = Template();
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(words.data()),
                            win32::DialogOwner(), MessageProc, reinterpret_cast<LPARAM>(&state));
}

}  // namespace tarvilon::toolkit
