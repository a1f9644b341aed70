// The file-open dialog on Qt: Qt's own widget-based file dialog.

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "toolkit/form.h"
#include "toolkit/open_dialog.h"
#include "toolkit/qt/peers.h"
#include "toolkit/qt/placed_dialog.h"

namespace tarvilon::toolkit {
namespace {

void Configure(QFileDialog& dialog, const std::string& fileName) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);  // one file, existing or not
    dialog.setNameFilter(QStringLiteral("*.txt (*.txt)"));
    dialog.setOption(QFileDialog::HideNameFilterDetails);  // the list shows the description only
    dialog.setDefaultSuffix(QString());
    dialog.setSizeGripEnabled(true);
    dialog.setWindowModality(Qt::ApplicationModal);
    // The full path opens its folder, and stands in the name field whole (Qt
    // would show the bare name), so OK with nothing typed gives the same path
    // back. With no name Qt starts where it likes: the folder last visited
    // in this run, else the current directory.
    if (fileName.empty()) return;
    const QString path = QString::fromStdString(fileName);
    dialog.selectFile(path);
    if (auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) field->setText(path);
}

}  // namespace

bool TOpenDialog::Execute() {
    QWidget* owner = owner_.Visible() ? qt::WidgetOf(owner_) : nullptr;
    qt::TPlaced<QFileDialog> dialog(qt::TPlacement::kDialog, owner);
    Configure(dialog, fileName_);

    if (dialog.exec() != QDialog::Accepted) return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return false;

    const QString fileName = QFileInfo(chosen.first()).absoluteFilePath();
    fileName_ = fileName.toStdString();
    // The folder of a name typed for a missing folder cannot become current;
    // the current directory then stays as it was.
    QDir::setCurrent(QFileInfo(fileName).absolutePath());
    return true;
}

}  // namespace tarvilon::toolkit
