/*
 * Moves a dialog to its place on its owner's screen, using the frame size it has at the call.
 */
#include "toolkit/placed_dialog.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "toolkit/dialog_placement.h"

namespace tarvilon::toolkit {

QScreen& OwnerScreen(const QWidget* owner) {
    QScreen* screen = owner ? owner->window()->screen() : nullptr;
    return screen ? *screen : *QGuiApplication::primaryScreen();
}

void PlaceDialog(QWidget& dialog, TPlacement placement) {
    const QRect area = OwnerScreen(dialog.parentWidget()).availableGeometry();
    const QSize size = dialog.frameGeometry().size();
    // With 600 pixels of height free, a file dialog gets 200 above it, a message 300.
    dialog.move(placement == TPlacement::kDialog ? DialogTopLeft(area, size) : MessageTopLeft(area, size));
}

}  // namespace tarvilon::toolkit
