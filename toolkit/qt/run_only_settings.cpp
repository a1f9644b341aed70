#include "toolkit/qt/run_only_settings.h"

#include <QDir>
#include <QSettings>
#include <QString>

namespace tarvilon::toolkit::qt {

RunOnlySettings::RunOnlySettings() : folder_(QDir::tempPath() + QStringLiteral("/tarvilon-run-XXXXXX")) {
    // Not a folder, so nothing can be made below it.
    const QString path = folder_.isValid() ? folder_.path() : QStringLiteral("/dev/null");
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, path);
}

}  // namespace tarvilon::toolkit::qt
