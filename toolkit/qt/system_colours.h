#pragma once
// The classic system colours that Qt's palette has no role for, derived from
// the user's palette so they follow the colour scheme.

#include <QColor>
#include <QPalette>

namespace tarvilon::toolkit::qt {

// System colour 28, the light end of the inactive title bar's gradient. In
// every classic scheme it is a pale tint of the selection colour over the
// window colour (silver on grey, pale blue on white); Qt keeps no caption
// colours, so it is the Highlight of the palette's Inactive group mixed one
// part to three parts of its Window. Like the system colour it is one colour,
// whether our window is active or not. A dark scheme gives a dark tint, and
// the window text stays about as readable on it as on the window colour.
QColor GradientInactiveCaption(const QPalette& palette);

}  // namespace tarvilon::toolkit::qt
