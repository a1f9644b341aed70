#pragma once
// The information message on Qt (messages.h says what it is): a dialog of its
// own, laid out by the rule of both backends (message_layout.h), placed in
// the middle of its owner's screen (placed_dialog.h). Private to toolkit/qt/ and the Linux
// tests, which read it as the user sees it.

#include <QDialog>
#include <QString>

#include "toolkit/qt/placed_dialog.h"

class QLabel;
class QPushButton;

namespace tarvilon::toolkit::qt {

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

}  // namespace tarvilon::toolkit::qt
