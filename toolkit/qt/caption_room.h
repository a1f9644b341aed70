#pragma once
// One width rule for the program's boxes (the error box, the information
// message): a box is wide enough for its caption to show whole in the title
// bar beside the window icon and the title-bar buttons, however short its
// text.

class QSpacerItem;
class QWidget;

namespace tarvilon::toolkit::qt {

// The width the box's layout needs for the caption the box has now.
int CaptionRoom(const QWidget& box);

// An empty item that wide and no height, for the caller to lay across the
// whole width of the box's layout.
QSpacerItem* CaptionStrut(const QWidget& box);

}  // namespace tarvilon::toolkit::qt
