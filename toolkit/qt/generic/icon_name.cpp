// A platform without icon names of its own: the taskbar shows the caption.

#include "toolkit/qt/icon_name.h"

namespace tarvilon::toolkit::qt {

void SetIconName(QWidget&, const QString&) {}

}  // namespace tarvilon::toolkit::qt
