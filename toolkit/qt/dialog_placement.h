#pragma once
// The placement rule of placement.h in Qt's terms, so that Qt's dialogs and
// boxes stand where the Win32 backend's do.

#include <QPoint>
#include <QRect>
#include <QSize>

#include "toolkit/placement.h"

namespace tarvilon::toolkit::qt {

inline TBounds Bounds(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

// The file dialog: centred across, a third of the way down.
inline QPoint DialogTopLeft(const QRect& screenArea, const QSize& dialogSize) {
    const TPoint p = toolkit::DialogTopLeft(Bounds(screenArea), dialogSize.width(), dialogSize.height());
    return {p.x, p.y};
}

// A message box: in the middle.
inline QPoint MessageTopLeft(const QRect& screenArea, const QSize& dialogSize) {
    const TPoint p = toolkit::MessageTopLeft(Bounds(screenArea), dialogSize.width(), dialogSize.height());
    return {p.x, p.y};
}

}  // namespace tarvilon::toolkit::qt
