#include "toolkit/error_box.h"

#include <QGridLayout>
#include <QMessageBox>

#include "toolkit/caption_room.h"
#include "toolkit/placed_dialog.h"

namespace tarvilon::toolkit {

QString ErrorBoxText(const QString& failureText) {
    QString text = failureText;
    if (!text.isEmpty() && text.back().unicode() > u'.') text += u'.';
    return text;
}

void ShowErrorBox(QWidget* owner, const QString& title, const QString& failureText) {
    // As the system's message box: in the middle of the owner's screen.
    TPlaced<QMessageBox> box(TPlacement::kMessage, QMessageBox::Critical, title,
                             ErrorBoxText(failureText), QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);  // a file name with "<" in it is not markup
    box.setWindowModality(Qt::ApplicationModal);
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(CaptionStrut(box), grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();
}

}  // namespace tarvilon::toolkit
