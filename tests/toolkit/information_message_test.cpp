// The information message, shown for real and answered with keys.

#include "toolkit/messages.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QtTest>

#include "tests/support/gui_test_main.h"
#include "tests/support/modal_script.h"
#include "toolkit/qt/information_dialog.h"

using tarvilon::test::ModalScript;
using tarvilon::test::ModalStep;
using tarvilon::toolkit::ShowInformationMessage;
using tarvilon::toolkit::qt::TInformationDialog;

namespace {

// What a step copies out of the dialog while it is open, for the test to check once the call has
// returned and the dialog is gone. The defaults differ from what is expected, such as no icon and
// NonModal, so a step that never ran fails the checks.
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
    int labelWidth = 0;
    int labelHeight = 0;
    int lineHeight = 0;
};

// The step keeps a reference to `seen`, so `seen` must be declared before the ModalScript that
// holds the step. The cast is unchecked: the step may only be given to a script whose window is a
// TInformationDialog.
ModalStep Look(SeenMessage& seen) {
    return [&seen](QWidget& window) {
        auto& box = static_cast<TInformationDialog&>(window);
        seen.title = box.windowTitle();
        auto* icon = box.findChild<QLabel*>(QStringLiteral("iconLabel"));
        // findChild gives null when no label has that object name, so the pointer is tested before
        // its pixmap is read.
        seen.hasIcon = icon && !icon->pixmap().isNull();
        seen.font = box.MessageLabel()->font();
        seen.format = box.MessageLabel()->textFormat();
        seen.buttonText = box.YesButton()->text();
        seen.buttonIsDefault = box.YesButton()->isDefault();
        seen.buttonHasFocus = box.YesButton()->hasFocus();
        // Counts push buttons at any depth, so a second button beside Yes would show as 2.
        seen.buttons = box.findChildren<QPushButton*>().size();
        seen.modality = box.windowModality();
        seen.frame = box.frameGeometry();
        seen.labelWidth = box.MessageLabel()->width();
        // The height the text needs at the label's present width, not the label's own height,
        // which its layout may stretch. Compared with lineHeight it tells how many lines the text
        // takes.
        seen.labelHeight = box.MessageLabel()->heightForWidth(box.MessageLabel()->width());
        seen.lineHeight = box.MessageLabel()->fontMetrics().height();
        // Must come last: Return answers the message, and everything above has to be read while it
        // is still up.
        QTest::keyClick(box.YesButton(), Qt::Key_Return);
    };
}

// Half of the full screen width, whereas the centring check uses the available area.
int HalfTheScreen() { return QGuiApplication::primaryScreen()->geometry().width() / 2; }

// Measures in the same font that looksAsAMessageBoxShould requires of the message label, so these
// widths can be compared with the label's. The width is that of a single unwrapped line.
int MessageWidth(const QString& text) {
    return QFontMetrics(QApplication::font("QMessageBoxLabel")).horizontalAdvance(text);
}

// A message of words whose one line, in the message font, is as wide as it
// can be without passing `width`.
QString WordsUpTo(int width) {
    // The first word is taken without a check, so a width smaller than one word still gives that
    // word.
    QString text = QString::fromUtf8("слово");
    while (MessageWidth(text + QString::fromUtf8(" слово")) <= width) text += QString::fromUtf8(" слово");
    // Since the loop stopped, one more word would pass `width`. The wrapping tests rely on this to
    // build a message that is just too long.
    return text;
}

}  // namespace

// Qt Test runs each slot once for every row that the slot of the same name ending in _data adds,
// and runs cleanup after each of those runs.
class InformationMessageTest : public QObject {
    Q_OBJECT

private slots:
    // Retries while events are processed, so a dialog that is deleted later has time to go. A
    // window left behind fails the run that left it instead of disturbing the next one.
    void cleanup() { QTRY_COMPARE(QApplication::topLevelWidgets().size(), 0); }

    void looksAsAMessageBoxShould();
    void aMessageUpToHalfTheScreenStaysOnOneLine_data();
    void aMessageUpToHalfTheScreenStaysOnOneLine();
    void aLongerMessageWrapsAtHalfTheScreen_data();
    void aLongerMessageWrapsAtHalfTheScreen();
    void theseKeysPressYes_data();
    void theseKeysPressYes();
    void theseKeysLeaveItUp_data();
    void theseKeysLeaveItUp();
    void escapeDoesNothingButTheCloseBoxDismisses();
};

// The script has to exist before the call, because ShowInformationMessage returns only when the
// message has been answered, and the answer comes from the step running while it is open.
void InformationMessageTest::looksAsAMessageBoxShould() {
    SeenMessage seen;
    ModalScript script({Look(seen)});
    ShowInformationMessage("шифрование выполненно успешно!");

    QCOMPARE(script.Log(), QStringList{QString::fromUtf8("Information: шифрование выполненно успешно!")});  // no beep
    QCOMPARE(seen.title, QStringLiteral("Information"));
    QVERIFY(seen.hasIcon);
    QCOMPARE(seen.font, QApplication::font("QMessageBoxLabel"));
    QCOMPARE(seen.format, Qt::PlainText);
    // The ampersand is part of the text: it makes Y the accelerator that the Alt+Y row presses.
    QCOMPARE(seen.buttonText, QStringLiteral("&Yes"));
    QVERIFY(seen.buttonIsDefault);
    QVERIFY(seen.buttonHasFocus);
    QCOMPARE(seen.buttons, 1);
    QCOMPARE(seen.modality, Qt::ApplicationModal);
    // Less than two line heights, not exactly one, leaves room for a label margin. With a line
    // height of 17, anything below 34 counts as one line.
    QVERIFY2(seen.labelHeight < 2 * seen.lineHeight, "a short message stays on one line");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // One pixel of slack, because QRect::center works in whole pixels: on a screen 800 wide the
    // centre is 399, while a frame 301 wide may have its centre at 399 or 400.
    QVERIFY2(qAbs(seen.frame.center().x() - screen.center().x()) <= 1, "centred across");
    QVERIFY2(qAbs(seen.frame.center().y() - screen.center().y()) <= 1, "centred down");
}

// The screen is Qt's offscreen one, 800 pixels wide: the message wraps at 400.
void InformationMessageTest::aMessageUpToHalfTheScreenStaysOnOneLine_data() {
    QTest::addColumn<QString>("message");
    // Wider than a third of the screen: wrapping any narrower than half
    // breaks it.
    const QString countMessage = QString::fromUtf8("Число дешифруемых символов должно быть от 1 до 127!");
    // Guards the premise of this row. With half the screen at 400 the bound is 266, and a font
    // that made the message narrower would fail here rather than leave a row that proves little.
    QVERIFY(MessageWidth(countMessage) > 2 * HalfTheScreen() / 3);
    QTest::newRow("the count message") << countMessage;
    // WordsUpTo may return a line exactly as wide as its limit, while the test asks for strictly
    // less than half, so the limit is 398 and not 400.
    QTest::newRow("just under half the screen") << WordsUpTo(HalfTheScreen() - 2);
}

void InformationMessageTest::aMessageUpToHalfTheScreenStaysOnOneLine() {
    QFETCH(QString, message);
    QVERIFY(MessageWidth(message) < HalfTheScreen());
    SeenMessage seen;
    ModalScript script({Look(seen)});
    ShowInformationMessage(message.toStdString());
    QVERIFY2(seen.labelHeight < 2 * seen.lineHeight, "on one line");
    // The label needs at least a pixel more than the text, so a fit to the exact width does not
    // pass.
    QVERIFY(seen.labelWidth > MessageWidth(message));
}

void InformationMessageTest::aLongerMessageWrapsAtHalfTheScreen_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("lines");  // at least
    const QString halfLine = WordsUpTo(HalfTheScreen());
    // By the way WordsUpTo stops, one word more is sure to pass half the screen, so this is the
    // shortest message of such words that has to wrap.
    QTest::newRow("one word over half the screen") << halfLine + QString::fromUtf8(" слово") << 2;
    QTest::newRow("two hundred words") << QString::fromUtf8("слово ").repeated(200).trimmed() << 4;
}

void InformationMessageTest::aLongerMessageWrapsAtHalfTheScreen() {
    QFETCH(QString, message);
    QFETCH(int, lines);
    SeenMessage seen;
    ModalScript script({Look(seen)});
    ShowInformationMessage(message.toStdString());
    QVERIFY2(seen.labelHeight >= lines * seen.lineHeight, "wrapped");
    // Lines as long as half the screen allows: no narrower, no wider.
    QVERIFY2(seen.labelWidth <= HalfTheScreen(), qPrintable(QString::number(seen.labelWidth)));
    // Wrapping at words leaves less than one word unused on a full line. If a word with its space
    // were 40 pixels wide, the label would have to measure 361 to 400.
    QVERIFY2(seen.labelWidth > HalfTheScreen() - MessageWidth(QString::fromUtf8(" слово")),
             qPrintable(QString::number(seen.labelWidth)));
}

void InformationMessageTest::theseKeysPressYes_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Return") << Qt::Key_Return << Qt::KeyboardModifiers();
    // Qt gives the keypad's Enter a key code of its own, so handling Return alone would not cover
    // it.
    QTest::newRow("Enter") << Qt::Key_Enter << Qt::KeyboardModifiers();
    QTest::newRow("Space") << Qt::Key_Space << Qt::KeyboardModifiers();
    QTest::newRow("Y") << Qt::Key_Y << Qt::KeyboardModifiers();
    QTest::newRow("Shift+Y") << Qt::Key_Y << Qt::KeyboardModifiers(Qt::ShiftModifier);
    QTest::newRow("Alt+Y, the button's accelerator") << Qt::Key_Y << Qt::KeyboardModifiers(Qt::AltModifier);
}

void InformationMessageTest::theseKeysPressYes() {
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    // Neither Accepted (1) nor Rejected (0), so a step that never got as far as reading the result
    // is told apart from a real answer.
    int result = -1;
    ModalScript script({[&](QWidget& window) {
        auto& box = static_cast<TInformationDialog&>(window);
        // Sent to whatever has the focus, as a user's key would be, and not straight to the Yes
        // button.
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        // The box may close a moment after the key, so this waits. If it stays up, the macro
        // leaves the lambda here, and `result` keeps its -1.
        QTRY_VERIFY(!box.isVisible());
        result = box.result();
    }});
    ShowInformationMessage("x");
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(script.Log().size(), 1);  // closed by the key, not by the script
}

// Y with Ctrl is a command key, not the button's letter: as in a Windows
// message box, it leaves the message up.
void InformationMessageTest::theseKeysLeaveItUp_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Ctrl+Y") << Qt::Key_Y << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("Ctrl+Shift+Y") << Qt::Key_Y << (Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("N") << Qt::Key_N << Qt::KeyboardModifiers();
}

void InformationMessageTest::theseKeysLeaveItUp() {
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    // This flag and the next start with the values that fail, so both must be set by the step for
    // the test to pass.
    bool yesWentDown = true;
    bool openAfterTheKey = false;
    int result = -1;
    ModalScript script({[&](QWidget& window) {
        auto& box = static_cast<TInformationDialog&>(window);
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        // A key that presses Yes puts it down at once and lets it up, which
        // answers, a moment later: looked at now, a wrong press shows.
        yesWentDown = box.YesButton()->isDown();
        openAfterTheKey = box.isVisible();
        // Also ends the call: without an answer ShowInformationMessage would not return. The
        // Accepted checked below therefore comes from this Return and not from the key under test.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // still taking its keys
        QTRY_VERIFY(!box.isVisible());
        result = box.result();
    }});
    ShowInformationMessage("x");
    QVERIFY(!yesWentDown);
    QVERIFY(openAfterTheKey);
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(script.Log().size(), 1);
}

void InformationMessageTest::escapeDoesNothingButTheCloseBoxDismisses() {
    bool openAfterEscape = false;
    ModalScript script({[&](QWidget& window) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);  // handled at once, if at all
        openAfterEscape = window.isVisible();
        // Needed after an Escape that does nothing, since the message is still up and the call
        // below is waiting for it to close.
        window.close();  // the close box
    }});
    ShowInformationMessage("x");
    QVERIFY(openAfterEscape);
    QCOMPARE(script.Log().size(), 1);
}

// The .moc include after this is needed because a class with Q_OBJECT is defined in a .cpp file:
// without it the class has no meta-object code to link with.
TARVILON_GUI_TEST_MAIN(InformationMessageTest)
#include "information_message_test.moc"
