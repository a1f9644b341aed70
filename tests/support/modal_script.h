#pragma once
// Answers, in order, the modal windows a command opens, and keeps a log of
// what the user saw and heard: each window as a line, each beep as "beep".
// A window the script did not expect is logged and closed, so a wrong flow
// fails the test instead of hanging it.
//
//   ModalScript script({Choose(path), PressYes()});
//   QTest::mouseClick(button, Qt::LeftButton);   // returns when the command ends
//   QCOMPARE(script.Log(), (QStringList{"file dialog", "beep", "information: ..."}));

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QtTest>

#include <deque>
#include <functional>
#include <utility>

#include "toolkit/application.h"
#include "toolkit/information_message.h"

namespace tarvilon::test {

using ModalStep = std::function<void(QWidget&)>;

class ModalScript {
public:
    explicit ModalScript(std::deque<ModalStep> steps) : steps_(std::move(steps)) {
        toolkit::TApplication::Instance().SetBeepHandler([this] { log_ << QStringLiteral("beep"); });
        QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
        poll_.start(5);
    }
    ~ModalScript() { toolkit::TApplication::Instance().SetBeepHandler({}); }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    const QStringList& Log() const { return log_; }
    bool Finished() const { return steps_.empty(); }

private:
    static QString Describe(QWidget& window) {
        if (qobject_cast<QFileDialog*>(&window)) return QStringLiteral("file dialog");
        if (auto* info = qobject_cast<toolkit::TInformationDialog*>(&window))
            return info->windowTitle() + QStringLiteral(": ") + info->MessageLabel()->text();
        if (auto* box = qobject_cast<QMessageBox*>(&window)) {
            const bool errorBox = box->icon() == QMessageBox::Critical &&
                                  box->standardButtons() == QMessageBox::Ok;
            return QStringLiteral("error %1: %2").arg(box->windowTitle(), box->text()) +
                   (errorBox ? QString() : QStringLiteral(" (not an error box)"));
        }
        return QStringLiteral("window ") + window.metaObject()->className();
    }

    static void Close(QWidget& window) {
        if (auto* dialog = qobject_cast<QDialog*>(&window)) dialog->done(QDialog::Rejected);
    }

    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (busy_ || !modal || !modal->isVisible() || modal == handled_) return;
        busy_ = true;
        handled_ = modal;
        QPointer<QWidget> window = modal;
        window->activateWindow();  // as a window manager would
        (void)QTest::qWaitFor([&window] { return !window || window->isActiveWindow(); });
        if (window) {
            log_ << Describe(*window);
            if (steps_.empty()) {
                log_ << QStringLiteral("(unexpected, closed)");
            } else {
                ModalStep step = std::move(steps_.front());
                steps_.pop_front();
                step(*window);
            }
        }
        if (window && window->isVisible() && !QTest::qWaitFor([&window] { return !window || !window->isVisible(); }, 1000)) {
            log_ << QStringLiteral("(left open, closed)");
            Close(*window);
        }
        busy_ = false;
    }

    std::deque<ModalStep> steps_;
    QStringList log_;
    QTimer poll_;
    QPointer<QWidget> handled_;
    bool busy_ = false;
};

// Types text of any alphabet, one key event a character.
inline void TypeText(QWidget* widget, const QString& text) {
    for (QChar c : text) QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// In the file dialog: go to the file's folder, type its name into the name
// field, dismiss the completion list that typing opens, and click the
// accepting button, as a user does.
inline ModalStep Choose(const QString& path) {
    return [path](QWidget& window) {
        auto* dialog = qobject_cast<QFileDialog*>(&window);
        auto* edit = window.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* buttons = window.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        if (!dialog || !edit || !buttons) return;
        const QFileInfo file(path);
        dialog->setDirectory(file.absolutePath());
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        TypeText(edit, file.fileName());
        if (QCompleter* completer = edit->completer()) completer->popup()->hide();
        QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
    };
}

// In the file dialog: click Cancel.
inline ModalStep Cancel() {
    return [](QWidget& window) {
        if (auto* buttons = window.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
            QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    };
}

// In a message: press Enter where the focus is.
inline ModalStep PressEnter(std::function<void()> first = {}) {
    return [first](QWidget& window) {
        if (first) first();
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == &window ? focus : &window, Qt::Key_Return);
    };
}

// In the error box: click OK.
inline ModalStep ClickOk() {
    return [](QWidget& window) {
        if (auto* box = qobject_cast<QMessageBox*>(&window))
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    };
}

}  // namespace tarvilon::test
