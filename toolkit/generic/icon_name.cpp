// A platform without icon names of its own: the taskbar shows the caption.

#include "toolkit/icon_name.h"

namespace tarvilon::toolkit {

void SetIconName(QWidget&, const QString&) {}

}  // namespace tarvilon::toolkit
