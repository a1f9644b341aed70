#pragma once
// The one driver of modal windows in the tests. It answers, in order, the
// modal windows the code under test opens, from inside their own loops, and
// keeps a log of what the user saw and heard: each window as a line, each
// beep as "beep".
//
//   ModalScript script({Choose(path), PressYes()});
//   QTest::mouseClick(button, Qt::LeftButton);   // returns when the command ends
//   QCOMPARE(script.Log(), (QStringList{"file dialog", "beep", "information: ..."}));
//
// A wrong flow fails the running test within a few seconds instead of hanging
// it, and leaves no window open:
// - a window the script did not expect is logged, closed and reported;
// - a window still open a few seconds after its step has run (a dialog that
//   refused a typed name) is logged, closed and reported;
// - an expected window that has not appeared after a few seconds in the event
//   loop is logged and reported, and so is one that never appeared by the time
//   the script ends.
// A window opened from inside a step (a file dialog's own warning) is the
// next window of the script, so it cannot block the step.

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <source_location>
#include <utility>
#include <vector>

#include "toolkit/application.h"
#include "toolkit/qt/information_dialog.h"

namespace tarvilon::test {

using ModalStep = std::function<void(QWidget&)>;

class ModalScript {
public:
    // How long an expected window may take to appear, counted only while an
    // event loop runs, and how long a window may stay open after its step.
    static constexpr std::chrono::milliseconds kPatience{5000};

    using FaultReport = std::function<void(const QString& fault)>;

    explicit ModalScript(std::deque<ModalStep> steps, std::source_location where = std::source_location::current())
        : steps_(std::move(steps)), where_(where) {
        toolkit::TApplication::Instance().SetBeepHandler([this] { log_ << QStringLiteral("beep"); });
        QObject::connect(&poll_, &QTimer::timeout, &context_, [this] { Poll(); });
        clock_.start();
        poll_.start(5);
    }
    ~ModalScript() {
        poll_.stop();
        if (!steps_.empty()) Fault(QStringLiteral("%1 expected window(s) never appeared").arg(steps_.size()));
        toolkit::TApplication::Instance().SetBeepHandler({});
    }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    const QStringList& Log() const { return log_; }
    bool Finished() const { return steps_.empty(); }

    // A fault fails the running test where the script was made; the driver's
    // own test collects the faults here instead, and may wait less.
    void ReportFaultsTo(FaultReport report) { report_ = std::move(report); }
    void SetPatience(std::chrono::milliseconds patience) { patience_ = patience.count(); }

private:
    struct Closing {
        QPointer<QWidget> window;
        qint64 deadline;
    };

    static QString Describe(QWidget& window) {
        if (qobject_cast<QFileDialog*>(&window)) return QStringLiteral("file dialog");
        if (auto* info = qobject_cast<toolkit::qt::TInformationDialog*>(&window))
            return info->windowTitle() + QStringLiteral(": ") + info->MessageLabel()->text();
        if (auto* box = qobject_cast<QMessageBox*>(&window)) {
            const bool errorBox = box->icon() == QMessageBox::Critical && box->standardButtons() == QMessageBox::Ok;
            return QStringLiteral("error %1: %2").arg(box->windowTitle(), box->text()) +
                   (errorBox ? QString() : QStringLiteral(" (not an error box)"));
        }
        return QStringLiteral("window ") + window.metaObject()->className();
    }

    static void Close(QWidget& window) {
        if (auto* dialog = qobject_cast<QDialog*>(&window))
            dialog->done(QDialog::Rejected);
        else
            window.close();
    }

    void Fault(const QString& fault) {
        if (report_) {
            report_(fault);
        } else {
            QTest::qFail(qPrintable(QStringLiteral("modal script: ") + fault), where_.file_name(),
                         static_cast<int>(where_.line()));
        }
    }

    bool Seen(const QWidget* window) const {
        return std::any_of(seen_.begin(), seen_.end(), [window](const QPointer<QWidget>& w) { return w == window; });
    }

    // Runs every few milliseconds in whatever event loop is running: the code
    // under test's, a dialog's, or one a step waits in.
    void Poll() {
        const qint64 now = clock_.elapsed();
        // Time spent outside any event loop (the code under test working)
        // does not count as waiting.
        const qint64 waitedNow = std::min<qint64>(now - lastPoll_, 100);
        lastPoll_ = now;

        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && !Seen(modal)) {
            seen_.emplace_back(modal);
            waited_ = 0;
            // Handled from a timer of its own, so that this one goes on
            // polling while the step runs: a window the step opens is seen.
            QTimer::singleShot(0, &context_, [this, window = QPointer<QWidget>(modal)] { Handle(window); });
            return;
        }

        for (auto it = closing_.begin(); it != closing_.end();) {
            if (!it->window || !it->window->isVisible()) {
                it = closing_.erase(it);
            } else if (now > it->deadline) {
                QPointer<QWidget> window = it->window;
                closing_.erase(it);
                log_ << QStringLiteral("(left open, closed)");
                Fault(
                    QStringLiteral("\"%1\" was still open %2 ms after its step").arg(Describe(*window)).arg(patience_));
                Close(*window);
                return;
            } else {
                ++it;
            }
        }

        const bool waiting = !steps_.empty() && running_ == 0 && closing_.empty();
        waited_ = waiting ? waited_ + waitedNow : 0;
        if (waited_ > patience_) {
            log_ << QStringLiteral("(expected window did not appear)");
            Fault(QStringLiteral("the next expected window did not appear within %1 ms").arg(patience_));
            steps_.clear();
        }
    }

    void Handle(QPointer<QWidget> window) {
        if (!window || !window->isVisible()) return;  // closed before its turn
        ++running_;
        window->activateWindow();  // as a window manager would
        (void)QTest::qWaitFor([&window] { return !window || window->isActiveWindow(); }, static_cast<int>(patience_));
        if (window) {
            const QString seen = Describe(*window);
            log_ << seen;
            if (steps_.empty()) {
                log_ << QStringLiteral("(unexpected, closed)");
                Fault(QStringLiteral("unexpected window \"%1\"").arg(seen));
                Close(*window);
            } else {
                ModalStep step = std::move(steps_.front());
                steps_.pop_front();
                step(*window);
            }
        }
        if (window && window->isVisible()) closing_.push_back({window, clock_.elapsed() + patience_});
        --running_;
    }

    std::deque<ModalStep> steps_;
    std::source_location where_;
    FaultReport report_;
    qint64 patience_ = kPatience.count();
    QStringList log_;
    QObject context_;  // ends the polling and pending handlers with the script
    QTimer poll_;
    QElapsedTimer clock_;
    qint64 lastPoll_ = 0;
    qint64 waited_ = 0;
    int running_ = 0;
    std::vector<QPointer<QWidget>> seen_;
    std::vector<Closing> closing_;
};

// A step for a window of the class Window. A window of another class is left
// as it is, so it stays open and the script reports it.
template <class Window>
ModalStep In(std::function<void(Window&)> act) {
    return [act = std::move(act)](QWidget& window) {
        if (auto* typed = qobject_cast<Window*>(&window)) act(*typed);
    };
}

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
