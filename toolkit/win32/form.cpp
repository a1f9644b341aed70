// A form on Win32: a window of a dialog class of its own (so the dialog
// manager gives Tab, the arrows, Enter and Space their native meaning and
// draws the focused button as the default), its controls from the layout,
// named for a screen reader where a label names them, the layout scaling
// rule at the screen's resolution.

#include <windows.h>
#include <uxtheme.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/application.h"
#include "toolkit/backend.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/layout_scale.h"
#include "toolkit/win32/accessible_name.h"
#include "toolkit/win32/peers.h"
#include "toolkit/win32/utf16.h"

namespace tarvilon::toolkit {
namespace {

constexpr wchar_t kFormProperty[] = L"tarvilon.form";
constexpr int kFirstControlId = 100;  // clear of IDOK and IDCANCEL, which the dialog manager sends
// A single fixed border: no sizing frame, no maximize button. Windows then
// greys Maximize and Size in the system menu too.
constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = WS_EX_CONTROLPARENT;

int ScreenPixelsPerInch(HWND window) {
    const UINT dpi = GetDpiForWindow(window);
    if (dpi != 0) return static_cast<int>(dpi);
    const HDC screen = GetDC(nullptr);
    const int logical = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return logical;
}

// The family's kind and pitch, as a font request names them: the font
// mapper goes by them when the face itself is missing.
BYTE PitchAndFamily(TFontKind kind) {
    switch (kind) {
        case TFontKind::kSerif:
            return VARIABLE_PITCH | FF_ROMAN;
        case TFontKind::kSansSerif:
            return VARIABLE_PITCH | FF_SWISS;
        case TFontKind::kAny:
            break;
    }
    return DEFAULT_PITCH | FF_DONTCARE;
}

// pixelSize is the character height: a negative height asks for it.
HFONT MakeFont(const TFontLayout& font, int pixelSize) {
    return CreateFontW(-pixelSize, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, font.italic, font.underline, FALSE,
                       font.charset == TCharset::kRussian ? RUSSIAN_CHARSET : DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, PitchAndFamily(font.kind),
                       win32::Utf16(font.family).c_str());
}

SIZE TextSize(HWND window, HFONT font, const std::wstring& text) {
    const HDC dc = GetDC(window);
    const HGDIOBJ before = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    if (text.empty()) {
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        size.cy = metrics.tmHeight;
    }
    SelectObject(dc, before);
    ReleaseDC(window, dc);
    return size;
}

int ZeroHeight(HWND window, HFONT font) { return TextSize(window, font, L"0").cy; }

std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

TControlPeer* ControlOf(const TFormPeer& form, HWND window) {
    for (TControlPeer* control : form.controls)
        if (control->window == window) return control;
    return nullptr;
}

bool InTabOrder(const TFormLayout& layout, std::string_view name) {
    return std::find(layout.tabOrder.begin(), layout.tabOrder.end(), name) != layout.tabOrder.end();
}

bool Overlap(const TBounds& a, const TBounds& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

// The dialog manager walks the controls in z-order, top first, for Tab and
// within a group (from one WS_GROUP control to the next) for the arrows. So
// the controls of the tab order come first, in that order, as one group;
// the others follow, later ones above earlier ones. Where a control outside
// the tab order overlaps one in it, it must have been created before it, so
// that lying below it is what the layout asks for.
void ArrangeTabOrder(TFormPeer& form) {
    std::vector<TControlPeer*> order;
    for (std::string_view name : form.layout.tabOrder)
        for (TControlPeer* control : form.controls)
            if (control->layout.name == name) order.push_back(control);
    for (auto control = form.controls.rbegin(); control != form.controls.rend(); ++control)
        if (!InTabOrder(form.layout, (*control)->layout.name)) order.push_back(*control);

    for (std::size_t later = 0; later < form.controls.size(); ++later)
        for (std::size_t earlier = 0; earlier < later; ++earlier) {
            const TControlLayout& below = form.controls[earlier]->layout;
            const TControlLayout& above = form.controls[later]->layout;
            if (InTabOrder(form.layout, below.name) && !InTabOrder(form.layout, above.name) &&
                Overlap(below.bounds, above.bounds))
                throw std::logic_error(std::string(above.name) + " overlaps " + std::string(below.name) +
                                       ", which the tab order puts above it");
        }

    HWND after = HWND_TOP;
    bool groupStarted = false;
    bool restStarted = false;
    for (TControlPeer* control : order) {
        LONG_PTR style = GetWindowLongPtrW(control->window, GWL_STYLE) & ~(WS_TABSTOP | WS_GROUP);
        if (InTabOrder(form.layout, control->layout.name)) {
            style |= WS_TABSTOP;
            if (!groupStarted) style |= WS_GROUP;
            groupStarted = true;
        } else if (!restStarted) {
            style |= WS_GROUP;
            restStarted = true;
        }
        SetWindowLongPtrW(control->window, GWL_STYLE, style);
        SetWindowPos(control->window, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = control->window;
    }
}

// A label names the control it is the buddy of for a screen reader, as Qt's
// buddy does. The label does not move next to it in the z-order, where the
// system would find it by itself: the arrows would then stop on the label.
void NameBuddies(TFormPeer& form) {
    for (TControlPeer* label : form.controls)
        if (!label->layout.buddy.empty())
            for (TControlPeer* named : form.controls)
                if (named->layout.name == label->layout.buddy)
                    named->accessibleName = win32::SetAccessibleName(named->window, win32::Utf16(label->layout.text));
}

void ForgetNames(TFormPeer& form) {
    for (TControlPeer* control : form.controls)
        if (control->accessibleName && control->window) {
            win32::ClearAccessibleName(control->window);
            control->accessibleName = false;
        }
}

// Fonts, sizes and places at this resolution; the outer corner at `left`, `top`.
void ApplyLayout(TFormPeer& form, int pixelsPerInch, int left, int top) {
    form.pixelsPerInch = pixelsPerInch;
    const TFontLayout& windowFont = form.layout.font;
    form.windowFont = TFontHandle(MakeFont(windowFont, WindowFontPixelSize(windowFont.pixelSize, pixelsPerInch)));
    {
        const TFontHandle designed(MakeFont(windowFont, windowFont.pixelSize));
        form.scale =
            TLayoutScale(ZeroHeight(form.window, form.windowFont.Get()), ZeroHeight(form.window, designed.Get()));
    }
    SendMessageW(form.window, WM_SETFONT, reinterpret_cast<WPARAM>(form.windowFont.Get()), FALSE);

    const int windowPixelSize = WindowFontPixelSize(windowFont.pixelSize, pixelsPerInch);
    for (TControlPeer* control : form.controls) {
        HFONT font = form.windowFont.Get();
        if (control->layout.ownFont) {
            control->ownFont = TFontHandle(
                MakeFont(control->layout.font, ControlFontPixelSize(control->layout, form.scale, windowPixelSize)));
            font = control->ownFont.Get();
        }
        SendMessageW(control->window, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        const SIZE text = TextSize(control->window, font, WindowText(control->window));
        const TBounds b = PlacedBounds(control->layout, form.scale, text.cx, text.cy);
        SetWindowPos(control->window, nullptr, b.left, b.top, b.width, b.height, SWP_NOZORDER | SWP_NOACTIVATE);
    }

    RECT outer{0, 0, form.scale.Apply(form.layout.clientWidth), form.scale.Apply(form.layout.clientHeight)};
    AdjustWindowRectExForDpi(&outer, kFormStyle, FALSE, kFormExStyle, static_cast<UINT>(pixelsPerInch));
    SetWindowPos(form.window, nullptr, left, top, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* form = static_cast<TFormPeer*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->window = window;
        SetPropW(window, kFormProperty, form);
    }
    TFormPeer* form = win32::FormOf(window);
    if (!form) return DefDlgProcW(window, message, wParam, lParam);

    switch (message) {
        case WM_COMMAND:
            // A button's click. The dialog manager's IDOK (Enter where no
            // button has the focus) and IDCANCEL (Esc) do nothing.
            if (lParam && HIWORD(wParam) == BN_CLICKED)
                if (TControlPeer* control = ControlOf(*form, reinterpret_cast<HWND>(lParam)))
                    form->form.Clicked(control->control);
            return 0;
        case WM_GETFONT:
            // The window font, as a dialog made from a template with a font
            // answers; the dialog manager keeps none set by WM_SETFONT.
            return reinterpret_cast<LRESULT>(form->windowFont.Get());
        case WM_CTLCOLORDLG:  // the form's own background, which the dialog manager paints
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN: {
            // Labels and the bevel show the form's colour through.
            const HDC dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            SetBkColor(dc, GetSysColor(COLOR_GRADIENTINACTIVECAPTION));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_GRADIENTINACTIVECAPTION));
        }
        case WM_SETCURSOR:
            if (LOWORD(lParam) == HTCLIENT)
                if (TControlPeer* control = ControlOf(*form, reinterpret_cast<HWND>(wParam));
                    control && control->layout.handCursor) {
                    SetCursor(LoadCursorW(nullptr, IDC_HAND));
                    return TRUE;
                }
            break;
        case WM_SYSCOMMAND:
            // A form has no taskbar button: minimizing it minimizes the
            // application, whose button then brings it back.
            if ((wParam & 0xFFF0) == SC_MINIMIZE) {
                if (const HWND application = GetWindow(window, GW_OWNER)) {
                    ShowWindow(application, SW_MINIMIZE);
                    return 0;
                }
            }
            break;
        case WM_DPICHANGED: {
            const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
            ApplyLayout(*form, HIWORD(wParam), suggested->left, suggested->top);
            return 0;
        }
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            ForgetNames(*form);  // the controls are still there
            if (&form->form == TApplication::Instance().MainForm()) PostQuitMessage(0);
            break;
        case WM_NCDESTROY: {
            RemovePropW(window, kFormProperty);
            for (TControlPeer* control : form->controls) control->window = nullptr;
            form->window = nullptr;
            break;
        }
        default:
            break;
    }
    return DefDlgProcW(window, message, wParam, lParam);
}

void RegisterFormClass(const std::wstring& name, HINSTANCE instance) {
    static std::set<std::wstring> registered;
    if (!registered.insert(name).second) return;
    WNDCLASSEXW formClass{};
    formClass.cbSize = sizeof formClass;
    formClass.lpfnWndProc = FormProc;
    formClass.cbWndExtra = DLGWINDOWEXTRA;  // a dialog class: DefDlgProc keeps its state there
    formClass.hInstance = instance;
    formClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    formClass.hIconSm =
        static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                      GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    formClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // System colour 28, the light end of the inactive caption's gradient; a
    // class brush of a system colour follows the user's scheme by itself.
    formClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_GRADIENTINACTIVECAPTION + 1));
    formClass.lpszClassName = name.c_str();
    RegisterClassExW(&formClass);
}

struct TNativeControl {
    const wchar_t* windowClass;
    DWORD style;
    DWORD exStyle;
};

TNativeControl NativeControl(TControlKind kind) {
    switch (kind) {
        case TControlKind::kBevel:
            return {L"STATIC", SS_SUNKEN, 0};  // one line: dark above, light below
        case TControlKind::kLabel:
            return {L"STATIC", SS_LEFT | SS_NOPREFIX, 0};
        case TControlKind::kButton:
            return {L"BUTTON", BS_PUSHBUTTON, 0};
        case TControlKind::kEdit:
            return {L"EDIT", ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    }
    return {L"STATIC", 0, 0};
}

}  // namespace

void TPeerDeleter::operator()(TFormPeer* peer) const noexcept {
    if (peer->window) DestroyWindow(peer->window);
    delete peer;
}

void TPeerDeleter::operator()(TControlPeer* peer) const noexcept {
    if (peer->window) {
        if (peer->accessibleName) win32::ClearAccessibleName(peer->window);
        DestroyWindow(peer->window);
    }
    // The form's window, destroyed after its controls, must not reach this one.
    std::erase(peer->form.controls, peer);
    delete peer;
}

TPeerPtr<TFormPeer> NewFormPeer(TForm& form, const TFormLayout& layout) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const std::wstring className = win32::Utf16(layout.className);
    RegisterFormClass(className, instance);
    TPeerPtr<TFormPeer> peer(new TFormPeer(form, layout));
    const HWND owner = TApplication::Instance().Peer().window;
    CreateWindowExW(kFormExStyle, className.c_str(), win32::Utf16(layout.caption).c_str(), kFormStyle, layout.left,
                    layout.top, layout.clientWidth, layout.clientHeight, owner, nullptr, instance, peer.get());
    if (!peer->window) throw std::runtime_error("the window of " + std::string(layout.name) + " was not created");
    const HMENU systemMenu = GetSystemMenu(peer->window, FALSE);
    EnableMenuItem(systemMenu, SC_MAXIMIZE, MF_BYCOMMAND | MF_GRAYED);
    EnableMenuItem(systemMenu, SC_SIZE, MF_BYCOMMAND | MF_GRAYED);
    return peer;
}

TPeerPtr<TControlPeer> NewControlPeer(TFormPeer& form, TControl& control, const TControlLayout& layout) {
    const TNativeControl native = NativeControl(layout.kind);
    TPeerPtr<TControlPeer> peer(new TControlPeer(form, control, layout));
    peer->id = kFirstControlId + static_cast<int>(form.controls.size());
    const TBounds& b = layout.bounds;
    peer->window = CreateWindowExW(native.exStyle, native.windowClass, win32::Utf16(layout.text).c_str(),
                                   WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | native.style, b.left, b.top, b.width,
                                   b.height, form.window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(peer->id)),
                                   GetModuleHandleW(nullptr), nullptr);
    if (!peer->window) throw std::runtime_error("the control " + std::string(layout.name) + " was not created");
    SetWindowTheme(peer->window, L"", L"");  // the classic, unthemed look
    if (layout.kind == TControlKind::kEdit) SendMessageW(peer->window, EM_SETLIMITTEXT, 0, 0);  // no limit
    form.controls.push_back(peer.get());
    return peer;
}

void CompleteForm(TFormPeer& form) {
    ArrangeTabOrder(form);
    NameBuddies(form);
    ApplyLayout(form, ScreenPixelsPerInch(form.window), form.layout.left, form.layout.top);
}

void ShowForm(TFormPeer& form) {
    // The first window shown honours the start-up request of the shortcut.
    static bool firstShown = false;
    ShowWindow(form.window, firstShown ? SW_SHOW : SW_SHOWDEFAULT);
    firstShown = true;
    UpdateWindow(form.window);
    for (std::string_view name : form.layout.tabOrder)
        for (TControlPeer* control : form.controls)
            if (control->layout.name == name) {
                SendMessageW(form.window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->window), TRUE);
                return;
            }
}

bool FormVisible(const TFormPeer& form) { return form.window && IsWindowVisible(form.window); }

namespace win32 {

TFormPeer* FormOf(HWND window) { return static_cast<TFormPeer*>(GetPropW(window, kFormProperty)); }

}  // namespace win32
}  // namespace tarvilon::toolkit
