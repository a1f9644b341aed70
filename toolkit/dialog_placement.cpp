#include "toolkit/dialog_placement.h"

#include <algorithm>

namespace tarvilon::toolkit {

QPoint DialogTopLeft(const QRect& screenArea, const QSize& dialogSize) {
    const int freeAcross = std::max(0, screenArea.width() - dialogSize.width());
    const int freeDown = std::max(0, screenArea.height() - dialogSize.height());
    return {screenArea.left() + freeAcross / 2, screenArea.top() + freeDown / 3};
}

QPoint MessageTopLeft(const QRect& screenArea, const QSize& dialogSize) {
    const int freeAcross = std::max(0, screenArea.width() - dialogSize.width());
    const int freeDown = std::max(0, screenArea.height() - dialogSize.height());
    return {screenArea.left() + freeAcross / 2, screenArea.top() + freeDown / 2};
}

}  // namespace tarvilon::toolkit
