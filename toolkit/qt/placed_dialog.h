#pragma once
// The one way every dialog and box of the program takes its place: the file
// dialog, the information message and the error box. A dialog is placed by a
// rule of placement.h on the screen of the window that owns it, or on
// the primary screen when it has no owner, each time it is shown: by then the
// dialog has the size it shows with, which it does not know before.

#include <QShowEvent>

#include <utility>

class QScreen;
class QWidget;

namespace tarvilon::toolkit::qt {

enum class TPlacement {
    kDialog,   // centred across, a third of the way down (DialogTopLeft)
    kMessage,  // in the middle (MessageTopLeft)
};

// The screen a dialog owned by `owner` appears on: the owner's window's, or
// the primary screen when there is no owner.
QScreen& OwnerScreen(const QWidget* owner);

// Moves a dialog being shown to its place on the screen of its owner (its
// parent). The place is that of its frame, title bar included, also where
// the window manager has not framed it yet.
void PlaceDialog(QWidget& dialog, TPlacement placement);

// A dialog of class Dialog that places itself as it is shown, after Dialog has
// done its own showing (a message box sets its final size then).
template <class Dialog>
class TPlaced : public Dialog {
public:
    template <class... DialogArgs>
    explicit TPlaced(TPlacement placement, DialogArgs&&... args)
        : Dialog(std::forward<DialogArgs>(args)...), placement_(placement) {}

protected:
    void showEvent(QShowEvent* event) override {
        Dialog::showEvent(event);
        PlaceDialog(*this, placement_);
    }

private:
    TPlacement placement_;
};

}  // namespace tarvilon::toolkit::qt
