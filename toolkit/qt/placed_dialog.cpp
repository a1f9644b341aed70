#include "toolkit/qt/placed_dialog.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>

#include "toolkit/qt/dialog_placement.h"

namespace tarvilon::toolkit::qt {
namespace {

// What the window manager's frame adds around the window's client area.
QMargins FrameMargins(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

}  // namespace

QScreen& OwnerScreen(const QWidget* owner) {
    QScreen* screen = owner ? owner->window()->screen() : nullptr;
    return screen ? *screen : *QGuiApplication::primaryScreen();
}

void PlaceDialog(QWidget& dialog, TPlacement placement) {
    const QWidget* owner = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    // The rule places the frame, title bar included. On X11 a dialog being
    // shown has no frame yet (the window manager frames it once mapped), and
    // Qt takes its position for the client area's: then the frame is taken
    // to be like that of its owner, which the same window manager framed.
    QMargins frame = FrameMargins(dialog);
    const bool framed = !frame.isNull();
    if (!framed && owner) frame = FrameMargins(*owner);
    const QRect area = OwnerScreen(owner).availableGeometry();
    const QSize size = dialog.size().grownBy(frame);
    QPoint place = placement == TPlacement::kDialog ? DialogTopLeft(area, size) : MessageTopLeft(area, size);
    if (!framed) place += QPoint(frame.left(), frame.top());
    dialog.move(place);
}

}  // namespace tarvilon::toolkit::qt
