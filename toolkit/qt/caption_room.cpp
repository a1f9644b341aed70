/*
 * Measures the caption in the box's font, both as they are at the call; a later title or font
 * leaves an existing strut unchanged.
 */
#include "toolkit/qt/caption_room.h"

#include <QFontMetrics>
#include <QSpacerItem>
#include <QWidget>

namespace tarvilon::toolkit::qt {

int CaptionWidth(const QWidget& box) { return box.fontMetrics().horizontalAdvance(box.windowTitle()); }

int CaptionRoom(const QWidget& box) { return CaptionWidth(box) + kTitleBarFurniture; }

QSpacerItem* CaptionStrut(const QWidget& box) {
    return new QSpacerItem(CaptionRoom(box), 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
}

}  // namespace tarvilon::toolkit::qt
