// The error box on Qt: Qt's message box, as wide as its caption needs
// (caption_room.h), in the middle of the main window's screen.

#include <QGridLayout>
#include <QMessageBox>
#include <QString>

#include "toolkit/messages.h"
#include "toolkit/qt/caption_room.h"
#include "toolkit/qt/peers.h"
#include "toolkit/qt/placed_dialog.h"

namespace tarvilon::toolkit {

void ShowErrorBox(const std::string& title, const std::string& failureText) {
    qt::TPlaced<QMessageBox> box(qt::TPlacement::kMessage, QMessageBox::Critical, QString::fromStdString(title),
                                 QString::fromStdString(ErrorBoxText(failureText)), QMessageBox::Ok,
                                 qt::ShownMainWindow());
    box.setTextFormat(Qt::PlainText);  // a file name with "<" in it is not markup
    box.setWindowModality(Qt::ApplicationModal);
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(qt::CaptionStrut(box), grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();
}

}  // namespace tarvilon::toolkit
