#pragma once
// The Win32 halves of the toolkit's objects. Private to toolkit/win32/ and
// the Windows tests.

#include <windows.h>

#include <vector>

#include "toolkit/form_layout.h"
#include "toolkit/peer.h"

namespace tarvilon::toolkit {

class TApplication;
class TControl;
class TForm;

// The application's own window: never seen itself (no size, off the
// screen's content), it carries the title as the program's taskbar button
// and owns the forms, so a form has no button of its own. Minimizing a form
// minimizes it, which hides the forms; restoring it shows them again.
class TApplicationPeer {
public:
    explicit TApplicationPeer(TApplication& owner) : application(owner) {}
    TApplication& application;
    HWND window = nullptr;
    bool comStarted = false;  // COM on this thread, a single-threaded apartment, for as long as the application
};

// A font made for a control or a form, deleted with its owner.
class TFontHandle {
public:
    TFontHandle() = default;
    explicit TFontHandle(HFONT font) : font_(font) {}
    ~TFontHandle() { Reset(); }
    TFontHandle(const TFontHandle&) = delete;
    TFontHandle& operator=(const TFontHandle&) = delete;
    TFontHandle& operator=(TFontHandle&& other) noexcept {
        if (this != &other) {
            Reset();
            font_ = other.font_;
            other.font_ = nullptr;
        }
        return *this;
    }
    HFONT Get() const { return font_; }

private:
    void Reset() {
        if (font_) DeleteObject(font_);
        font_ = nullptr;
    }
    HFONT font_ = nullptr;
};

class TFormPeer;

class TControlPeer {
public:
    TControlPeer(TFormPeer& ownerForm, TControl& owner, const TControlLayout& controlLayout)
        : form(ownerForm), control(owner), layout(controlLayout) {}
    TFormPeer& form;  // outlives the control: a form's controls go before its window
    TControl& control;
    const TControlLayout& layout;
    HWND window = nullptr;
    int id = 0;
    TFontHandle ownFont;          // only for a control that sets its own font
    bool accessibleName = false;  // named for screen readers by an annotation, cleared before the window goes
};

class TFormPeer {
public:
    TFormPeer(TForm& owner, const TFormLayout& formLayout) : form(owner), layout(formLayout) {}
    TForm& form;
    const TFormLayout& layout;
    HWND window = nullptr;
    std::vector<TControlPeer*> controls;  // in creation order; each leaves it when it goes
    TFontHandle windowFont;
    int pixelsPerInch = 96;
    TLayoutScale scale{1, 1};
};

namespace win32 {

// The peer of a form's window, or null for any other window.
TFormPeer* FormOf(HWND window);

// The window the boxes and dialogs belong to: the main form's while it is
// shown, else none.
HWND DialogOwner();

// The work area of the monitor of `window` (the primary one without).
TBounds WorkAreaOf(HWND window);

// One message of the loop: through the dialog manager of the form it is
// for, else translated and dispatched. Tests pump their messages through it.
void Dispatch(MSG& message);

}  // namespace win32
}  // namespace tarvilon::toolkit
