#include "toolkit/error_box.h"

#include <QMessageBox>

namespace tarvilon::toolkit {

QString ErrorBoxText(const QString& failureText) {
    QString text = failureText;
    if (!text.isEmpty() && text.back().unicode() > u'.') text += u'.';
    return text;
}

void ShowErrorBox(QWidget* parent, const QString& title, const QString& failureText) {
    QMessageBox box(QMessageBox::Critical, title, ErrorBoxText(failureText), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);  // a file name with "<" in it is not markup
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

}  // namespace tarvilon::toolkit
