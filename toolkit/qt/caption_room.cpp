#include "toolkit/qt/caption_room.h"

#include <QFontMetrics>
#include <QSpacerItem>
#include <QWidget>

namespace tarvilon::toolkit::qt {
namespace {

// The window icon and the title bar's buttons (help or minimise, close)
// beside the caption, with the window manager's margins around them.
constexpr int kTitleBarFurniture = 120;

}  // namespace

int CaptionRoom(const QWidget& box) {
    return box.fontMetrics().horizontalAdvance(box.windowTitle()) + kTitleBarFurniture;
}

QSpacerItem* CaptionStrut(const QWidget& box) {
    return new QSpacerItem(CaptionRoom(box), 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
}

}  // namespace tarvilon::toolkit::qt
