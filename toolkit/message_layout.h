#pragma once
// How the information message (messages.h) lays out its box, the same on
// every backend: the backend measures what only it can (the caption, the
// text in the message font, its icon and button, its spacing, the screen)
// and places its windows where this rule says.
//
//   +--------------------------------------------+
//   |  margin                                    |
//   |  [icon] gap  the message, one line up to   |
//   |              half the screen's width, then |
//   |              wrapped, centred down beside  |
//   |              the icon when shorter         |
//   |  gap                                       |
//   |                  [ Yes ]                   |
//   |  margin                                    |
//   +--------------------------------------------+
//
// The box is at least as wide as its title bar needs to show the caption
// whole beside the title bar's other parts; the text takes any width the
// caption adds. Pure arithmetic without a window system, so the rule is
// tested on its own.

#include <algorithm>

#include "toolkit/layout_scale.h"
#include "toolkit/placement.h"

namespace tarvilon::toolkit {

struct TSize {
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(const TSize&, const TSize&) = default;
};

// What a backend measures, in its pixels.
struct TMessageMeasures {
    int captionWidth = 0;      // the caption's text as the title bar shows it
    int captionFurniture = 0;  // the rest of the title bar beside it, across the box's client width
    int textWidth = 0;         // the message's longest line, unwrapped, in the message font
    TSize icon;
    TSize button;
    int margin = 0;       // around the box's contents
    int gap = 0;          // between the icon and the text, and above the button
    int screenWidth = 0;  // the message wraps at half of it
};

// Where everything stands in the box's client area. A cell is the column a
// part heads, as tall as the taller of the icon and the text: a backend
// whose windows align their contents (the icon at the top, the text centred
// down) takes the cells, one whose windows draw at their top left takes the
// parts themselves.
struct TMessageBoxLayout {
    TSize client;
    TBounds icon;
    TBounds iconCell;
    TBounds text;  // the text's lines
    TBounds textCell;
    TBounds button;
    int lineWidth = 0;  // the width of the text's lines: the text's cell is never narrower
    friend constexpr bool operator==(const TMessageBoxLayout&, const TMessageBoxLayout&) = default;

    // The outer top left corner of a box whose frame adds this much to the
    // client size: in the middle of the work area, as every message stands.
    constexpr TPoint TopLeft(const TBounds& workArea, int frameWidth, int frameHeight) const {
        return MessageTopLeft(workArea, client.width + frameWidth, client.height + frameHeight);
    }
};

// textHeightAt(width): the height of the message wrapped at that width, in
// the message font.
template <class TextHeightAt>
constexpr TMessageBoxLayout LayOutMessageBox(const TMessageMeasures& m, TextHeightAt textHeightAt) {
    const int wrapWidth = std::max(1, m.screenWidth / 2);
    // One pixel more than the longest line: a line given exactly its own
    // width could still wrap its last word.
    const int lineWidth = std::min(m.textWidth + 1, wrapWidth);
    const int captionRoom = m.captionWidth + m.captionFurniture - 2 * m.margin;
    const int contentsWidth = std::max({m.icon.width + m.gap + lineWidth, captionRoom, m.button.width});
    const int textLeft = m.margin + m.icon.width + m.gap;
    const int textWidth = contentsWidth - m.icon.width - m.gap;
    const int textHeight = textHeightAt(textWidth);
    const int rowHeight = std::max(m.icon.height, textHeight);
    const int buttonTop = m.margin + rowHeight + m.gap;

    TMessageBoxLayout layout;
    layout.client = {contentsWidth + 2 * m.margin, buttonTop + m.button.height + m.margin};
    layout.icon = {m.margin, m.margin, m.icon.width, m.icon.height};
    layout.iconCell = {m.margin, m.margin, m.icon.width, rowHeight};
    layout.text = {textLeft, m.margin + std::max(0, (m.icon.height - textHeight) / 2), textWidth, textHeight};
    layout.textCell = {textLeft, m.margin, textWidth, rowHeight};
    // An odd pixel left over goes to the left of the button.
    layout.button = {m.margin + (contentsWidth - m.button.width + 1) / 2, buttonTop, m.button.width, m.button.height};
    layout.lineWidth = lineWidth;
    return layout;
}

// The same box in a client area of another size than the one it asks for,
// as a window system may give it (Qt, on a screen of fractional scale, may
// round the box a pixel short): the row of the icon and the text takes the
// difference, the text no narrower than its lines; the button keeps its size
// under the row, in the middle across.
constexpr TMessageBoxLayout FittedTo(const TMessageBoxLayout& layout, TSize client) {
    const int across = client.width - layout.client.width;
    const int down = client.height - layout.client.height;
    const int margin = layout.icon.left;
    TMessageBoxLayout fitted = layout;
    fitted.client = client;
    fitted.iconCell.height += down;
    fitted.textCell.width = std::max(layout.textCell.width + across, layout.lineWidth);
    fitted.textCell.height += down;
    fitted.text.width = fitted.textCell.width;
    fitted.button.top += down;
    fitted.button.left = margin + (client.width - 2 * margin - layout.button.width + 1) / 2;
    return fitted;
}

}  // namespace tarvilon::toolkit
