#include "toolkit/open_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QScreen>
#include <QStringList>
#include <QWidget>

#include "toolkit/dialog_placement.h"

namespace tarvilon::toolkit {

TOpenDialog::TOpenDialog(QWidget* owner) : QObject(owner) {}

QWidget* TOpenDialog::OwnerWindow() const {
    auto* owner = qobject_cast<QWidget*>(parent());
    return owner ? owner->window() : nullptr;
}

void TOpenDialog::Configure(QFileDialog& dialog) const {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);  // one file, existing or not
    dialog.setNameFilter(QStringLiteral("*.txt (*.txt)"));
    dialog.setOption(QFileDialog::HideNameFilterDetails);  // the list shows the description only
    dialog.setDefaultSuffix(QString());
    dialog.setSizeGripEnabled(true);
    dialog.setWindowModality(Qt::ApplicationModal);
    // An absolute name also opens its folder; without one, Qt starts where it
    // likes (the current directory).
    if (!fileName_.isEmpty()) dialog.selectFile(fileName_);
}

bool TOpenDialog::Execute() {
    QWidget* owner = OwnerWindow();
    QFileDialog dialog(owner);
    Configure(dialog);

    const QScreen* screen = owner ? owner->screen() : dialog.screen();
    dialog.move(DialogTopLeft(screen->availableGeometry(), dialog.size()));

    if (dialog.exec() != QDialog::Accepted) return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return false;

    fileName_ = QFileInfo(chosen.first()).absoluteFilePath();
    // The folder of a name typed for a missing folder cannot become current;
    // the current directory then stays as it was.
    QDir::setCurrent(QFileInfo(fileName_).absolutePath());
    return true;
}

}  // namespace tarvilon::toolkit
