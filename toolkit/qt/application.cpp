// The application on Qt: Qt's application object in the program's look, the
// message loop, the system beep.

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QStyleFactory>

#include "toolkit/application.h"
#include "toolkit/backend.h"
#include "toolkit/form.h"
#include "toolkit/qt/form_accessibility.h"
#include "toolkit/qt/icon_name.h"
#include "toolkit/qt/peers.h"

namespace tarvilon::toolkit {
namespace qt {

bool MessagesInTheCLocale() {
    // The first of these set is the locale of messages; Qt itself would let
    // LANGUAGE speak even there.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QByteArray value = qgetenv(variable);
        if (!value.isEmpty()) return value == "C" || value == "POSIX";
    }
    return true;
}

}  // namespace qt

TApplicationPeer::TApplicationPeer(TApplication& owner, int& argc, char** argv) : application(owner), qt(argc, argv) {
    // Qt's own widget-based dialogs, not the desktop's: they look and behave
    // the same on every desktop and tests can drive them.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // The classic, unthemed look.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    // No application display name: Qt would append it to every caption.
    // Screen readers see each form as its controls, without its bevels.
    qt::InstallFormAccessibility();
    // Qt's own words, those of the file dialog ("Look in:", "Open") and of
    // the standard buttons, in the user's language, from Qt's translations
    // (Debian's qt6-translations-l10n): as a Windows dialog speaks the
    // system's language. The window's own texts are set by the program and
    // stay as they are. Qt chooses by LANGUAGE and the locale, as gettext
    // does for the command line; none found for the language keeps Qt's
    // English.
    if (!qt::MessagesInTheCLocale() && qtWords.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                                                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtWords);
}

void TPeerDeleter::operator()(TApplicationPeer* peer) const noexcept { delete peer; }

TPeerPtr<TApplicationPeer> NewApplicationPeer(TApplication& application, int& argc, char** argv) {
    return TPeerPtr<TApplicationPeer>(new TApplicationPeer(application, argc, argv));
}

// As Qt's application name, the title is also the window class the desktop
// groups our windows by.
void ApplyTitle(TApplicationPeer& peer, const std::string& title) {
    peer.qt.setApplicationName(QString::fromStdString(title));
}

int RunMessageLoop(TApplicationPeer& peer, TForm* mainForm) {
    // A shortcut's request to start maximised or minimised has no counterpart
    // on X11 and Qt passes none on, so the window is shown normally, under
    // the application title on the taskbar.
    if (mainForm) {
        qt::SetIconName(*qt::WidgetOf(*mainForm), QString::fromStdString(peer.application.Title()));
        mainForm->Show();
    }
    return peer.qt.exec();
}

void SystemBeep() { QApplication::beep(); }

namespace qt {

QWidget* WidgetOf(const TForm& form) { return form.Peer().widget.data(); }

QWidget* ShownMainWindow() {
    const TForm* main = TApplication::Instance().MainForm();
    return main && main->Visible() ? WidgetOf(*main) : nullptr;
}

}  // namespace qt
}  // namespace tarvilon::toolkit
