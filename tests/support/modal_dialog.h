#pragma once
// Drives a real modal dialog from inside its own loop: call WhenModalOpens
// before the code that opens the dialog; `act` runs once the dialog is the
// application's active modal widget and has the keyboard, as a window manager
// would give it (the offscreen platform leaves the owner active). Whatever
// `act` does or fails to do, the dialog is closed afterwards, so a failed
// check cannot leave the loop hanging. Check the outcome after the code under
// test has returned.

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <functional>

namespace tarvilon::test {

template <class Dialog>
void WhenModalOpens(std::function<void(Dialog&)> act) {
    auto* poll = new QTimer(qApp);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act, waited = 0]() mutable {
        QPointer<Dialog> dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            if (++waited > 2000) poll->deleteLater();  // ten seconds: it never opened
            return;
        }
        poll->stop();
        poll->deleteLater();
        dialog->activateWindow();
        if (QTest::qWaitFor([&dialog] { return !dialog || dialog->isActiveWindow(); }) && dialog)
            act(*dialog);
        if (dialog && dialog->isVisible()) dialog->reject();
    });
    poll->start();
}

}  // namespace tarvilon::test
