#include "toolkit/application.h"

#include <QStyleFactory>

#include "toolkit/error_box.h"
#include "toolkit/form_accessibility.h"
#include "toolkit/icon_name.h"

namespace tarvilon::toolkit {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // Qt's own widget-based dialogs, not the desktop's: they look and behave
    // the same on every desktop and tests can drive them.
    setAttribute(Qt::AA_DontUseNativeDialogs);
    // The classic, unthemed look.
    setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    // No application display name: Qt would append it to every caption.
    // Screen readers see each form as its controls, without its bevels.
    InstallFormAccessibility();
}

TApplication::~TApplication() {
    // The windows go before Qt does, the last created first.
    while (!forms_.empty()) forms_.pop_back();
}

TApplication& TApplication::Instance() {
    auto* application = qobject_cast<TApplication*>(QCoreApplication::instance());
    Q_ASSERT_X(application, "TApplication::Instance", "no TApplication is running");
    return *application;
}

QString TApplication::Title() const { return applicationName(); }

void TApplication::SetTitle(const QString& title) { setApplicationName(title); }

QWidget* TApplication::ShownMainForm() const {
    return mainForm_ && mainForm_->isVisible() ? mainForm_ : nullptr;
}

void TApplication::AdoptForm(std::unique_ptr<QWidget> form) {
    if (!mainForm_) mainForm_ = form.get();
    forms_.push_back(std::move(form));
}

int TApplication::Run() {
    // A shortcut's request to start maximised or minimised has no counterpart
    // on X11 and Qt passes none on, so the window is shown normally.
    if (mainForm_) {
        SetIconName(*mainForm_, Title());
        mainForm_->show();
    }
    return exec();
}

void TApplication::Beep() {
    if (beepHandler_) {
        beepHandler_();
    } else {
        QApplication::beep();
    }
}

void TApplication::HandleException(const std::exception& failure) {
    ShowException(QString::fromUtf8(failure.what()));
}

void TApplication::HandleUnknownException() { ShowException(QStringLiteral("Unknown exception")); }

void TApplication::ShowException(const QString& failureText) {
    ShowErrorBox(ShownMainForm(), Title(), failureText);
}

}  // namespace tarvilon::toolkit
