// The information message, shown for real and answered with keys.

#include "toolkit/information_message.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QtTest>

#include "tests/support/gui_test_main.h"
#include "tests/support/modal_script.h"

using tarvilon::test::ModalScript;
using tarvilon::test::ModalStep;
using tarvilon::toolkit::ShowInformationMessage;
using tarvilon::toolkit::TInformationDialog;

namespace {

struct SeenMessage {
    QString title;
    bool hasIcon = false;
    QFont font;
    Qt::TextFormat format = Qt::AutoText;
    QString buttonText;
    bool buttonIsDefault = false;
    bool buttonHasFocus = false;
    int buttons = 0;
    Qt::WindowModality modality = Qt::NonModal;
    QRect frame;
    int labelHeight = 0;
    int lineHeight = 0;
};

ModalStep Look(SeenMessage& seen) {
    return [&seen](QWidget& window) {
        auto& box = static_cast<TInformationDialog&>(window);
        seen.title = box.windowTitle();
        auto* icon = box.findChild<QLabel*>(QStringLiteral("iconLabel"));
        seen.hasIcon = icon && !icon->pixmap().isNull();
        seen.font = box.MessageLabel()->font();
        seen.format = box.MessageLabel()->textFormat();
        seen.buttonText = box.YesButton()->text();
        seen.buttonIsDefault = box.YesButton()->isDefault();
        seen.buttonHasFocus = box.YesButton()->hasFocus();
        seen.buttons = box.findChildren<QPushButton*>().size();
        seen.modality = box.windowModality();
        seen.frame = box.frameGeometry();
        seen.labelHeight = box.MessageLabel()->heightForWidth(box.MessageLabel()->width());
        seen.lineHeight = box.MessageLabel()->fontMetrics().height();
        QTest::keyClick(box.YesButton(), Qt::Key_Return);
    };
}

}  // namespace

class InformationMessageTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QTRY_COMPARE(QApplication::topLevelWidgets().size(), 0); }

    void looksAsAMessageBoxShould();
    void aLongMessageWrapsAtHalfTheScreen();
    void theseKeysPressYes_data();
    void theseKeysPressYes();
    void escapeDoesNothingButTheCloseBoxDismisses();
};

void InformationMessageTest::looksAsAMessageBoxShould() {
    SeenMessage seen;
    ModalScript script({Look(seen)});
    ShowInformationMessage(QString::fromUtf8("шифрование выполненно успешно!"));

    QCOMPARE(script.Log(), QStringList{QString::fromUtf8("Information: шифрование выполненно успешно!")});  // no beep
    QCOMPARE(seen.title, QStringLiteral("Information"));
    QVERIFY(seen.hasIcon);
    QCOMPARE(seen.font, QApplication::font("QMessageBoxLabel"));
    QCOMPARE(seen.format, Qt::PlainText);
    QCOMPARE(seen.buttonText, QStringLiteral("&Yes"));
    QVERIFY(seen.buttonIsDefault);
    QVERIFY(seen.buttonHasFocus);
    QCOMPARE(seen.buttons, 1);
    QCOMPARE(seen.modality, Qt::ApplicationModal);
    QVERIFY2(seen.labelHeight < 2 * seen.lineHeight, "a short message stays on one line");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(qAbs(seen.frame.center().x() - screen.center().x()) <= 1, "centred across");
    QVERIFY2(qAbs(seen.frame.center().y() - screen.center().y()) <= 1, "centred down");
}

void InformationMessageTest::aLongMessageWrapsAtHalfTheScreen() {
    SeenMessage seen;
    ModalScript script({Look(seen)});
    ShowInformationMessage(QString::fromUtf8("слово ").repeated(200));
    const int halfScreen = QGuiApplication::primaryScreen()->geometry().width() / 2;
    QVERIFY2(seen.frame.width() <= halfScreen + 200, "the text, not the box, sets the width");
    QVERIFY2(seen.labelHeight > 3 * seen.lineHeight, "the text runs on several lines");
}

void InformationMessageTest::theseKeysPressYes_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Return") << Qt::Key_Return;
    QTest::newRow("Enter") << Qt::Key_Enter;
    QTest::newRow("Space") << Qt::Key_Space;
    QTest::newRow("Y") << Qt::Key_Y;
}

void InformationMessageTest::theseKeysPressYes() {
    QFETCH(Qt::Key, key);
    int result = -1;
    ModalScript script({[&](QWidget& window) {
        auto& box = static_cast<TInformationDialog&>(window);
        QTest::keyClick(QApplication::focusWidget(), key);
        QTRY_VERIFY(!box.isVisible());
        result = box.result();
    }});
    ShowInformationMessage(QStringLiteral("x"));
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(script.Log().size(), 1);  // closed by the key, not by the script
}

void InformationMessageTest::escapeDoesNothingButTheCloseBoxDismisses() {
    bool openAfterEscape = false;
    ModalScript script({[&](QWidget& window) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);  // handled at once, if at all
        openAfterEscape = window.isVisible();
        window.close();  // the close box
    }});
    ShowInformationMessage(QStringLiteral("x"));
    QVERIFY(openAfterEscape);
    QCOMPARE(script.Log().size(), 1);
}

TARVILON_GUI_TEST_MAIN(InformationMessageTest)
#include "information_message_test.moc"
