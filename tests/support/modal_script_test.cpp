// The modal driver itself: a flow that goes wrong ends within a few seconds,
// with every window closed and the fault reported, instead of hanging the
// test until ctest's timeout.

#include "tests/support/modal_script.h"

#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <chrono>

#include "tests/support/gui_test_main.h"

using tarvilon::test::In;
using tarvilon::test::ModalScript;
using tarvilon::test::ModalStep;

namespace {

// Most cases wait less than the tests do, to run quickly; the file dialog's
// case runs with the patience every other test has.
constexpr std::chrono::milliseconds kShortPatience{300};

// Closes every window still open long after the driver should have acted, so
// a broken driver fails the test rather than hanging it.
class Fallback {
public:
    explicit Fallback(std::chrono::milliseconds patience = kShortPatience) {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            fired_ = true;
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible()) dialog->reject();
        });
        timer_.start(4 * patience);
    }
    bool Fired() const { return fired_; }

private:
    QTimer timer_;
    bool fired_ = false;
};

QMessageBox* NewErrorBox(const QString& text) {
    auto* box = new QMessageBox(QMessageBox::Critical, QStringLiteral("tarvilon"), text, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    return box;
}

ModalStep DoNothing() {
    return [](QWidget&) {};
}

}  // namespace

class ModalScriptTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QTRY_COMPARE(QApplication::topLevelWidgets().size(), 0); }

    void aWindowLeftOpenAfterItsStepIsClosedAndReported();
    void aWindowOpenedByAStepDoesNotBlockIt();
    void anUnexpectedWindowIsClosedAndReported();
    void anExpectedWindowThatDoesNotAppearIsReportedWhileTheCodeWaits();
    void anExpectedWindowStillMissingWhenTheScriptEndsIsReported();
    void aFlowAsExpectedReportsNothing();
};

void ModalScriptTest::aWindowLeftOpenAfterItsStepIsClosedAndReported() {
    QStringList faults;
    Fallback fallback;
    ModalScript script({DoNothing()});
    script.ReportFaultsTo([&faults](const QString& fault) { faults << fault; });
    script.SetPatience(kShortPatience);

    const int result = NewErrorBox(QStringLiteral("stays"))->exec();

    QVERIFY(!fallback.Fired());
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(script.Log(), (QStringList{"error tarvilon: stays", "(left open, closed)"}));
    QCOMPARE(faults.size(), 1);
    QVERIFY2(faults[0].contains(QStringLiteral("still open")), qPrintable(faults[0]));
}

// The file dialog refuses a missing name with a warning box of its own,
// opened inside the step's key press: the step cannot return until that box
// is closed.
void ModalScriptTest::aWindowOpenedByAStepDoesNotBlockIt() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QStringList faults;
    Fallback fallback(ModalScript::kPatience);
    ModalScript script({In<QFileDialog>([&folder](QFileDialog& dialog) {
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(edit);
        QTest::keyClicks(edit, folder.filePath(QStringLiteral("missing.txt")));
        QTest::keyClick(edit, Qt::Key_Return);
    })});
    script.ReportFaultsTo([&faults](const QString& fault) { faults << fault; });

    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);  // a missing name is refused
    const int result = dialog.exec();

    QVERIFY(!fallback.Fired());
    QCOMPARE(result, int(QDialog::Rejected));
    const QStringList log = script.Log();
    QCOMPARE(log.size(), 4);
    QCOMPARE(log[0], QStringLiteral("file dialog"));
    QVERIFY2(log[1].endsWith(QStringLiteral("(not an error box)")), qPrintable(log[1]));  // the warning
    QCOMPARE(log[2], QStringLiteral("(unexpected, closed)"));
    QCOMPARE(log[3], QStringLiteral("(left open, closed)"));  // the file dialog, which refused the name
    QCOMPARE(faults.size(), 2);
}

void ModalScriptTest::anUnexpectedWindowIsClosedAndReported() {
    QStringList faults;
    Fallback fallback;
    ModalScript script({});
    script.ReportFaultsTo([&faults](const QString& fault) { faults << fault; });

    NewErrorBox(QStringLiteral("surprise"))->exec();

    QVERIFY(!fallback.Fired());
    QCOMPARE(script.Log(), (QStringList{"error tarvilon: surprise", "(unexpected, closed)"}));
    QCOMPARE(faults.size(), 1);
    QVERIFY2(faults[0].contains(QStringLiteral("unexpected")), qPrintable(faults[0]));
}

void ModalScriptTest::anExpectedWindowThatDoesNotAppearIsReportedWhileTheCodeWaits() {
    QStringList faults;
    ModalScript script({DoNothing()});
    script.ReportFaultsTo([&faults](const QString& fault) { faults << fault; });
    script.SetPatience(kShortPatience);

    // Code that waits in its event loop for something that never comes.
    QVERIFY(QTest::qWaitFor([&faults] { return !faults.isEmpty(); }, static_cast<int>(4 * kShortPatience.count())));

    QCOMPARE(script.Log(), QStringList{"(expected window did not appear)"});
    QCOMPARE(faults.size(), 1);
    QVERIFY(script.Finished());  // reported once, not again at the end
}

void ModalScriptTest::anExpectedWindowStillMissingWhenTheScriptEndsIsReported() {
    QStringList faults;
    {
        ModalScript script({DoNothing(), DoNothing()});
        script.ReportFaultsTo([&faults](const QString& fault) { faults << fault; });
        // The code under test returns without opening either.
    }
    QCOMPARE(faults, QStringList{"2 expected window(s) never appeared"});
}

void ModalScriptTest::aFlowAsExpectedReportsNothing() {
    QStringList faults;
    ModalScript script({tarvilon::test::ClickOk(), tarvilon::test::ClickOk()});
    script.ReportFaultsTo([&faults](const QString& fault) { faults << fault; });

    NewErrorBox(QStringLiteral("first"))->exec();
    tarvilon::toolkit::TApplication::Instance().Beep();
    NewErrorBox(QStringLiteral("second"))->exec();

    QCOMPARE(script.Log(), (QStringList{"error tarvilon: first", "beep", "error tarvilon: second"}));
    QVERIFY(script.Finished());
    QCOMPARE(faults, QStringList{});
}

TARVILON_GUI_TEST_MAIN(ModalScriptTest)
#include "modal_script_test.moc"
