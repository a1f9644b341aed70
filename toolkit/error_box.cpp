#include "toolkit/error_box.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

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
    // Wide enough for the caption to show whole beside the title bar's
    // buttons, however short the text.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int captionRoom = box.fontMetrics().horizontalAdvance(title) + 120;
        grid->addItem(new QSpacerItem(captionRoom, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    box.exec();
}

}  // namespace tarvilon::toolkit
