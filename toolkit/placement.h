#pragma once
// Where the program's dialogs appear on the screen of the main window: the
// file-open dialog centred across and a third of the way down, so the free
// space above it is half of that below; the messages in the middle. A dialog
// larger than the screen keeps its top left corner on it.

#include <algorithm>

#include "toolkit/layout_scale.h"

namespace tarvilon::toolkit {

struct TPoint {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

// 1/downDivisor of the free height lies above the dialog.
constexpr TPoint TopLeftInArea(const TBounds& area, int width, int height, int downDivisor) {
    const int freeAcross = std::max(0, area.width - width);
    const int freeDown = std::max(0, area.height - height);
    return {area.left + freeAcross / 2, area.top + freeDown / downDivisor};
}

constexpr TPoint DialogTopLeft(const TBounds& area, int width, int height) {
    return TopLeftInArea(area, width, height, 3);
}

constexpr TPoint MessageTopLeft(const TBounds& area, int width, int height) {
    return TopLeftInArea(area, width, height, 2);
}

}  // namespace tarvilon::toolkit
