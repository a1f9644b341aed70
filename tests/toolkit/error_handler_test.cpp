// The default error handler, reached through the edge every handler runs in:
// a failing handler shows the error box, and the window goes on working.

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>
#include <QtTest>

#include <cerrno>
#include <functional>
#include <memory>
#include <stdexcept>

#include "runtime/str_to_int.h"
#include "runtime/system/exceptions.h"
#include "tests/support/gui_test_main.h"
#include "tests/support/modal_script.h"
#include "toolkit/handler_edge.h"

using tarvilon::test::In;
using tarvilon::test::ModalScript;
using tarvilon::test::ModalStep;

namespace {

using Failure = std::function<void()>;

// A window with a button whose handler fails as the test says, bound the way
// a form binds its handlers, and a button that just counts its clicks.
class FailingWindow : public QWidget {
public:
    explicit FailingWindow(Failure failure) : failure_(std::move(failure)) {
        failing.setParent(this);
        failing.setGeometry(8, 8, 100, 30);
        counting.setParent(this);
        counting.setGeometry(120, 8, 100, 30);
        connect(&failing, &QPushButton::clicked, this, &FailingWindow::FailingClick);
        connect(&counting, &QPushButton::clicked, this, [this] { ++counted; });
        resize(240, 50);
    }

    void FailingClick() {
        tarvilon::toolkit::RunHandler([this] {
            ++attempts;
            failure_();
        });
    }

    bool event(QEvent* e) override {
        // Qt tells a window when a modal window blocks its input, and when not.
        if (e->type() == QEvent::WindowBlocked) blocked = true;
        if (e->type() == QEvent::WindowUnblocked) blocked = false;
        return QWidget::event(e);
    }

    QPushButton failing;
    QPushButton counting;
    int attempts = 0;
    int counted = 0;
    bool blocked = false;

private:
    Failure failure_;
};

struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    Qt::TextFormat format = Qt::AutoText;
    bool windowBlocked = false;
};

// Reads the box as the user sees it and whether it blocks the window behind
// it, then presses OK.
ModalStep WatchBox(SeenBox& seen, FailingWindow& window) {
    return In<QMessageBox>([&seen, &window](QMessageBox& box) {
        seen.title = box.windowTitle();
        seen.text = box.text();
        seen.icon = box.icon();
        seen.buttons = box.standardButtons();
        seen.format = box.textFormat();
        seen.windowBlocked = window.blocked;
        QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
    });
}

}  // namespace

Q_DECLARE_METATYPE(Failure)

class ErrorHandlerTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QTRY_COMPARE(QApplication::topLevelWidgets().size(), 0); }

    void aFailureShowsTheErrorBoxAndTheWindowGoesOn_data();
    void aFailureShowsTheErrorBoxAndTheWindowGoesOn();
};

void ErrorHandlerTest::aFailureShowsTheErrorBoxAndTheWindowGoesOn_data() {
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<QString>("text");

    QTest::newRow("file failure") << Failure([] { throw tarvilon::EInOutError(ENOENT); }) << "File not found.";
    QTest::newRow("conversion failure, UTF-8 text")
        << Failure([] { throw tarvilon::EConvertError("'12ы' is not a valid integer value"); })
        << QString::fromUtf8("'12ы' is not a valid integer value.");
    QTest::newRow("text ending in !") << Failure([] { throw tarvilon::Exception("Стоп!"); })
                                      << QString::fromUtf8("Стоп!");
    QTest::newRow("markup is shown as text") << Failure([] { throw std::runtime_error("<b>x</b>"); }) << "<b>x</b>.";
    QTest::newRow("not a std::exception") << Failure([] { throw 42; }) << "Unknown exception.";
}

void ErrorHandlerTest::aFailureShowsTheErrorBoxAndTheWindowGoesOn() {
    QFETCH(Failure, failure);
    QFETCH(QString, text);
    FailingWindow window(failure);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    for (int round = 1; round <= 2; ++round) {  // the next click starts with no error pending
        SeenBox seen;
        ModalScript script({WatchBox(seen, window)});
        QTest::mouseClick(&window.failing, Qt::LeftButton);  // returns once the box is closed

        QCOMPARE(script.Log(), QStringList{"error tarvilon: " + text});
        QCOMPARE(window.attempts, round);
        QCOMPARE(seen.title, QStringLiteral("tarvilon"));
        QCOMPARE(seen.text, text);
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(seen.format, Qt::PlainText);
        QVERIFY(seen.windowBlocked);  // modal to the whole application
        QTRY_VERIFY(!window.blocked);
    }

    QVERIFY(window.isVisible());
    QTest::mouseClick(&window.counting, Qt::LeftButton);
    QCOMPARE(window.counted, 1);
}

TARVILON_GUI_TEST_MAIN(ErrorHandlerTest)
#include "error_handler_test.moc"
