#pragma once
// Where the program's dialogs appear: centred across the screen of the main
// window and a third of the way down it, so the free space above the dialog
// is half of that below. A dialog larger than the screen keeps its top left
// corner on it.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace tarvilon::toolkit {

QPoint DialogTopLeft(const QRect& screenArea, const QSize& dialogSize);

// Where a message box appears: in the middle of the screen.
QPoint MessageTopLeft(const QRect& screenArea, const QSize& dialogSize);

}  // namespace tarvilon::toolkit
