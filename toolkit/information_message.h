#pragma once
// The information message: caption "Information", the information icon, the
// message in the system's message font wrapped at half the screen's width,
// and one button "&Yes" that is the default and has the focus. Enter, Space
// and Y press it and the close box dismisses the box; Esc does nothing. It
// makes no sound of its own, is modal to the whole application and appears in
// the middle of the main window's screen.

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace tarvilon::toolkit {

class TInformationDialog : public QDialog {
    Q_OBJECT

public:
    TInformationDialog(QWidget* owner, const QString& message);

    QLabel* MessageLabel() const { return message_; }
    QPushButton* YesButton() const { return yes_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QLabel* message_;
    QPushButton* yes_;
};

// Shows the message and returns once the user has dismissed it.
void ShowInformationMessage(const QString& message);

}  // namespace tarvilon::toolkit
