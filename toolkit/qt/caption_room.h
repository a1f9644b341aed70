#pragma once
// One width rule for the program's boxes (the error box, the information
// message): a box is wide enough for its caption to show whole in the title
// bar beside the window icon and the title-bar buttons, however short its
// text.

class QSpacerItem;
class QWidget;

namespace tarvilon::toolkit::qt {

// The window icon and the title bar's buttons (help or minimise, close)
// beside the caption, with the window manager's margins around them.
inline constexpr int kTitleBarFurniture = 120;

// The caption the box has now, as wide as the box's font sets it.
int CaptionWidth(const QWidget& box);

// The width the box's layout needs for that caption: its width and the
// title bar's furniture.
int CaptionRoom(const QWidget& box);

// An empty item that wide and no height, for the caller to lay across the
// whole width of the box's layout.
QSpacerItem* CaptionStrut(const QWidget& box);

}  // namespace tarvilon::toolkit::qt
