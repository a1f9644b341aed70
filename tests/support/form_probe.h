#pragma once
// A form as a backend has made it, read back from the system's own window
// objects (Qt's widgets, Win32's windows) in the toolkit's terms, and driven
// with the keyboard and the mouse. The tests that run on both systems
// (toolkit/form_from_table_test.cpp, toolkit/form_binding_test.cpp) read
// both backends through it, so the same checks show that both make the same
// window from the one layout.
// Defined once per system: qt/form_probe.cpp, win32/form_probe.cpp.

#include <ostream>
#include <string>
#include <vector>

#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/form_layout.h"
#include "toolkit/layout_scale.h"

namespace tarvilon::test {

struct TShownFont {
    std::string family;  // as asked for: the system substitutes the face
    int pixelSize = 0;   // the character height
    bool bold = false;
    bool italic = false;
    bool underline = false;
    toolkit::TFontKind kind = toolkit::TFontKind::kAny;  // as asked for, with the family
    friend bool operator==(const TShownFont&, const TShownFont&) = default;
    friend std::ostream& operator<<(std::ostream& out, const TShownFont& f) {
        return out << '"' << f.family << "\" " << f.pixelSize << (f.bold ? " bold" : "") << (f.italic ? " italic" : "")
                   << (f.underline ? " underline" : "")
                   << (f.kind == toolkit::TFontKind::kSerif       ? " serif"
                       : f.kind == toolkit::TFontKind::kSansSerif ? " sans-serif"
                                                                  : " any kind");
    }
};

// The window's outer top left corner on the screen and its client size.
toolkit::TBounds ShownWindow(const toolkit::TForm& form);
TShownFont ShownWindowFont(const toolkit::TForm& form);

// A control's place and size in its form's client area, and its font.
toolkit::TBounds ShownBounds(const toolkit::TControl& control);
TShownFont ShownFont(const toolkit::TControl& control);
// The size the system measures for the control's text in its font: the size
// of a label that sizes itself.
struct TShownSize {
    int width = 0;
    int height = 0;
};
TShownSize ShownTextSize(const toolkit::TControl& control);
bool ShowsHandCursor(const toolkit::TControl& control);

// The controls Tab visits once round, from the one the keyboard starts on
// (read before the focus moves).
std::vector<std::string> ShownTabOrder(const toolkit::TForm& form);

// Waits, for a bounded time, until the form is the active window; whether
// it became so.
bool WaitUntilActive(const toolkit::TForm& form);
// The name of the control that has the keyboard focus, or "" for none.
std::string FocusedControl(const toolkit::TForm& form);
// Tab pressed and released where the focus is, as the user presses it, and
// handled.
void PressTab(const toolkit::TForm& form);
// A click of the left mouse button on the control, and what it runs.
void Click(const toolkit::TControl& control);

// Lets the system deliver what it has queued (painting, placing).
void ProcessEvents();

}  // namespace tarvilon::test
