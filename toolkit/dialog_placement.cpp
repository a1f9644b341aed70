#include "toolkit/dialog_placement.h"

#include <algorithm>

namespace tarvilon::toolkit {
namespace {

// Centred across, with 1/downDivisor of the free height above the dialog (3: a
// third of the way down, 2: the middle). A dialog larger than the screen
// keeps its top left corner on it.
QPoint TopLeftInArea(const QRect& screenArea, const QSize& dialogSize, int downDivisor) {
    const int freeAcross = std::max(0, screenArea.width() - dialogSize.width());
    const int freeDown = std::max(0, screenArea.height() - dialogSize.height());
    return {screenArea.left() + freeAcross / 2, screenArea.top() + freeDown / downDivisor};
}

}  // namespace

QPoint DialogTopLeft(const QRect& screenArea, const QSize& dialogSize) {
    return TopLeftInArea(screenArea, dialogSize, 3);
}

QPoint MessageTopLeft(const QRect& screenArea, const QSize& dialogSize) {
    return TopLeftInArea(screenArea, dialogSize, 2);
}

}  // namespace tarvilon::toolkit
