#pragma once
// A text in the X11 encoding COMPOUND_TEXT (ISO 2022), as the legacy window
// properties want a text beyond Latin-1: ASCII as it is, Cyrillic as
// ISO 8859-5 in the right half (ESC - L), anything else as UTF-8 in an
// extended segment (ESC % G ... ESC % @). Xlib makes the same bytes for
// Latin and Cyrillic texts, but only in a locale whose character set has
// them; this depends on no locale.

#include <QByteArray>
#include <QString>

namespace tarvilon::toolkit::qt {

QByteArray CompoundText(const QString& text);

}  // namespace tarvilon::toolkit::qt
