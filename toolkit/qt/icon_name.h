#pragma once
// A window's icon name: the name it goes by when shown as an icon or as a
// taskbar entry, beside its caption. Taskbars that list icon names show it
// instead of the caption.
//
// Which backend sets it is chosen by the build: xcb/icon_name.cpp on X11
// (WM_ICON_NAME and _NET_WM_ICON_NAME on the window), generic/icon_name.cpp
// elsewhere. With the X11 backend built in, a program that runs on another
// Qt platform (offscreen, Wayland) is left as it is.

#include <QString>

class QWidget;

namespace tarvilon::toolkit::qt {

// Gives the top-level `window` the icon name `name` and keeps it, also when
// Qt creates the window's native window anew.
void SetIconName(QWidget& window, const QString& name);

}  // namespace tarvilon::toolkit::qt
