// Every dialog and box of the program, shown for real on a desktop of two
// screens (two-screens.json: the primary one on the left, a larger one on
// its right): where each appears, whom it belongs to, and how wide a box is
// for its caption.

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFontMetrics>
#include <QMessageBox>
#include <QScreen>
#include <QtTest>

#include <functional>
#include <string>

#include "tests/support/gui_test_main.h"
#include "tests/support/layout_form.h"
#include "tests/support/modal_script.h"
#include "toolkit/application.h"
#include "toolkit/messages.h"
#include "toolkit/open_dialog.h"
#include "toolkit/qt/dialog_placement.h"
#include "toolkit/qt/peers.h"

using tarvilon::test::In;
using tarvilon::test::ModalScript;
using tarvilon::test::TLayoutForm;
using tarvilon::toolkit::TApplication;
using tarvilon::toolkit::qt::WidgetOf;

namespace {

enum class Kind { kFileDialog, kInformationMessage, kErrorBox };

struct SeenDialog {
    QRect frame;
    QWidget* owner = nullptr;
    QString caption;
    QFont font;
};

// Opens the dialog of that kind the way the program does, the file dialog as
// one of `form`, reads it as it is shown and closes it.
SeenDialog Show(Kind kind, tarvilon::toolkit::TForm& form, const QString& text = QStringLiteral("x")) {
    SeenDialog seen;
    ModalScript script({In<QDialog>([&seen](QDialog& dialog) {
        seen.frame = dialog.frameGeometry();
        seen.owner = dialog.parentWidget();
        seen.caption = dialog.windowTitle();
        seen.font = dialog.font();
        dialog.reject();
    })});
    switch (kind) {
        case Kind::kFileDialog: {
            tarvilon::toolkit::TOpenDialog dialog(form, "OpenDialog1");
            dialog.Execute();
            break;
        }
        case Kind::kInformationMessage:
            tarvilon::toolkit::ShowInformationMessage(text.toStdString());
            break;
        case Kind::kErrorBox:
            TApplication::Instance().ShowException(text.toStdString());
            break;
    }
    return seen;
}

QScreen* Primary() { return QGuiApplication::primaryScreen(); }
QScreen* Second() { return QGuiApplication::screens().value(1); }

}  // namespace

Q_DECLARE_METATYPE(Kind)

class DialogsAndBoxesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void eachAppearsOnItsOwnersScreenOrThePrimaryOne_data();
    void eachAppearsOnItsOwnersScreenOrThePrimaryOne();
    void aBoxIsWideEnoughForItsCaption_data();
    void aBoxIsWideEnoughForItsCaption();

private:
    TLayoutForm* mainForm_ = nullptr;  // the application's main form, kept to the end
    QWidget* main_ = nullptr;          // its window
};

void DialogsAndBoxesTest::initTestCase() {
    QVERIFY2(Second(), "the desktop has two screens");
    QVERIFY(Primary() != Second());
    TApplication::Instance().CreateForm(mainForm_);
    main_ = WidgetOf(*mainForm_);
}

void DialogsAndBoxesTest::cleanup() {
    main_->hide();
    QTRY_COMPARE(QApplication::topLevelWidgets(), QWidgetList{main_});  // no dialog left behind
}

void DialogsAndBoxesTest::eachAppearsOnItsOwnersScreenOrThePrimaryOne_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("mainShown");        // on the second screen
    QTest::addColumn<bool>("fileDialogOwned");  // by the main form, else by a hidden one
    QTest::addColumn<bool>("onSecond");         // else on the primary screen
    QTest::addColumn<bool>("thirdDown");        // else in the middle

    QTest::newRow("file dialog of a form on the second screen") << Kind::kFileDialog << true << true << true << true;
    QTest::newRow("file dialog of a hidden form, without an owner")
        << Kind::kFileDialog << true << false << false << true;
    QTest::newRow("information message, main form shown on the second screen")
        << Kind::kInformationMessage << true << false << true << false;
    QTest::newRow("information message, main form hidden")
        << Kind::kInformationMessage << false << false << false << false;
    QTest::newRow("error box, main form shown on the second screen")
        << Kind::kErrorBox << true << false << true << false;
    QTest::newRow("error box, main form hidden") << Kind::kErrorBox << false << false << false << false;
}

void DialogsAndBoxesTest::eachAppearsOnItsOwnersScreenOrThePrimaryOne() {
    QFETCH(Kind, kind);
    QFETCH(bool, mainShown);
    QFETCH(bool, fileDialogOwned);
    QFETCH(bool, onSecond);
    QFETCH(bool, thirdDown);

    main_->move(Second()->geometry().topLeft() + QPoint(40, 40));
    if (mainShown) {
        main_->show();
        QVERIFY(QTest::qWaitForWindowExposed(main_));
        QCOMPARE(main_->screen(), Second());
    }

    TLayoutForm hidden;
    const SeenDialog seen = Show(kind, fileDialogOwned ? *mainForm_ : static_cast<tarvilon::toolkit::TForm&>(hidden));

    QVERIFY2(!seen.frame.isEmpty(), "the dialog was shown");
    // A box belongs to the main form while it is shown, so it blocks it.
    QWidget* owner = kind == Kind::kFileDialog ? (fileDialogOwned ? main_ : nullptr) : (mainShown ? main_ : nullptr);
    QCOMPARE(seen.owner, owner);
    const QRect area = (onSecond ? Second() : Primary())->availableGeometry();
    const QPoint place = thirdDown ? tarvilon::toolkit::qt::DialogTopLeft(area, seen.frame.size())
                                   : tarvilon::toolkit::qt::MessageTopLeft(area, seen.frame.size());
    QCOMPARE(seen.frame.topLeft(), place);
}

void DialogsAndBoxesTest::aBoxIsWideEnoughForItsCaption_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("title");  // the application title

    QTest::newRow("error box") << Kind::kErrorBox << "tarvilon";
    QTest::newRow("error box with a long caption")
        << Kind::kErrorBox << "tarvilon, with a caption far longer than the text of the box below it";
    QTest::newRow("information message") << Kind::kInformationMessage << "tarvilon";
}

void DialogsAndBoxesTest::aBoxIsWideEnoughForItsCaption() {
    QFETCH(Kind, kind);
    QFETCH(QString, title);
    TApplication& application = TApplication::Instance();
    const std::string before = application.Title();
    application.SetTitle(title.toStdString());
    const SeenDialog seen = Show(kind, *mainForm_, QStringLiteral("x"));
    application.SetTitle(before);

    // The caption whole, with room beside it for the window icon and the
    // title bar's buttons, however short the text.
    const int captionWidth = QFontMetrics(seen.font).horizontalAdvance(seen.caption);
    QVERIFY2(seen.frame.width() >= captionWidth + 100,
             qPrintable(QStringLiteral("%1 wide for a caption of %2").arg(seen.frame.width()).arg(captionWidth)));
}

TARVILON_GUI_TEST_MAIN(DialogsAndBoxesTest)
#include "dialogs_and_boxes_test.moc"
