#include "toolkit/qt/run_only_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QString>

#include "toolkit/qt/settings_sweep.h"

namespace tarvilon::toolkit::qt {
namespace {

// Qt's temporary folder is $TMPDIR as the system resolves it, and the empty
// name where it does not exist; a folder made "in" that would be made at the
// root of the file system. Then /tmp, as everywhere else.
QString TemporaryFolder() {
    const QString folder = QDir::tempPath();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QStringLiteral("/tmp");
}

}  // namespace

RunOnlySettings::RunOnlySettings() : folder_(TemporaryFolder() + QStringLiteral("/tarvilon-run-XXXXXX")) {
    // Not a folder, so nothing can be made below it.
    const QString path = folder_.isValid() ? folder_.path() : QStringLiteral("/dev/null");
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, path);
    if (folder_.isValid()) SweepAtTheEnd(QFile::encodeName(folder_.path()).toStdString());
}

RunOnlySettings::~RunOnlySettings() {
    // Before the folder goes: a folder of that name made later is not ours.
    StopSweeping();
}

}  // namespace tarvilon::toolkit::qt
