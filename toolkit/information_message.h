#pragma once
// The information message: caption "Information", the information icon, the
// message in the system's message font wrapped at half the screen's width,
// and one button "&Yes" that is the default and has the focus. Enter, Space
// and Y press it and the close box dismisses the box; Esc does nothing. It is
// wide enough for its caption (caption_room.h), makes no sound of its own, is
// modal to the whole application and appears in the middle of its owner's
// screen (placed_dialog.h).

#include <QDialog>
#include <QString>

#include "toolkit/placed_dialog.h"

class QLabel;
class QPushButton;

namespace tarvilon::toolkit {

class TInformationDialog : public TPlaced<QDialog> {
    Q_OBJECT

public:
    TInformationDialog(QWidget* owner, const QString& message);

    QLabel* MessageLabel() const { return message_; }
    QPushButton* YesButton() const { return yes_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* message_;
    QPushButton* yes_;
};

// Shows the message, owned by the main form while that is shown, and returns
// once the user has dismissed it.
void ShowInformationMessage(const QString& message);

}  // namespace tarvilon::toolkit
