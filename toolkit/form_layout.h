#pragma once
// A form's stored layout as a constant table, the one both window backends
// build the form from. ui_to_form_table.py writes it at build time from the
// form's Qt Designer file (Unit1.ui gives form_Unit1.h), so the layout is
// kept in one place.
//
// Sizes are client pixels and font heights are character heights in pixels,
// both at 96 pixels per inch; the layout scaling rule (layout_scale.h)
// applies when the form is created. What every control of a kind looks like
// and does (the bevel is a lowered box, an edit box has no length limit, a
// button is drawn as the default while it has the focus) is the toolkit's,
// not the table's.

#include <span>
#include <string_view>

#include "toolkit/layout_scale.h"

namespace tarvilon::toolkit {

enum class TControlKind { kBevel, kLabel, kButton, kEdit };

enum class TCharset { kDefault, kRussian };

// The kind of face a font's family is, named with the family as a Windows
// program names it: a system that lacks the face puts in one of the same
// kind, a serif for a serif. Both kinds are proportional (variable pitch).
enum class TFontKind { kAny, kSerif, kSansSerif };

struct TFontLayout {
    std::string_view family;
    int pixelSize = 0;  // the character height
    bool bold = false;
    bool italic = false;
    bool underline = false;
    TCharset charset = TCharset::kDefault;
    TFontKind kind = TFontKind::kAny;
    friend constexpr bool operator==(const TFontLayout&, const TFontLayout&) = default;
};

struct TControlLayout {
    TControlKind kind;
    std::string_view name;
    TBounds bounds;
    std::string_view text;  // UTF-8; no accelerators: "&" is shown as it is
    bool ownFont = false;   // false: the form's window font
    TFontLayout font;
    bool handCursor = false;
    bool autoSize = false;   // a label that sizes itself to its text
    std::string_view buddy;  // a label: the control it names for a screen reader
};

// A click of `sender` runs the form's handler named `handler`.
struct TConnectionLayout {
    std::string_view sender;
    std::string_view handler;
};

struct TFormLayout {
    std::string_view className;
    std::string_view name;
    std::string_view caption;  // UTF-8
    std::string_view icon;     // the icon resource the layout names
    int left = 0;              // the outer top left corner, at every start
    int top = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    TFontLayout font;                          // the window font
    std::span<const TControlLayout> controls;  // in creation order: later ones lie above
    std::span<const std::string_view> tabOrder;
    std::span<const TConnectionLayout> connections;
};

// The control's bounds once the layout scale applies, and for a label that
// sizes itself, the size of its text as the backend measured it.
constexpr TBounds PlacedBounds(const TControlLayout& control, const TLayoutScale& scale, int textWidth,
                               int textHeight) {
    TBounds placed = scale.Apply(control.bounds);
    if (control.autoSize) {
        placed.width = textWidth;
        placed.height = textHeight;
    }
    return placed;
}

// The character height of a control's font on the screen: its own font
// grows with the layout; the window font is already at the screen's size.
constexpr int ControlFontPixelSize(const TControlLayout& control, const TLayoutScale& scale, int windowFontPixelSize) {
    return control.ownFont ? scale.Apply(control.font.pixelSize) : windowFontPixelSize;
}

}  // namespace tarvilon::toolkit
