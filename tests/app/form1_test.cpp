// The main window as the user meets it: its layout, its look and its keys.

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <deque>
#include <limits>
#include <memory>

#include "app/Unit1.h"
#include "tests/support/gui_test_main.h"
#include "tests/support/modal_script.h"
#include "toolkit/qt/peers.h"
#include "toolkit/qt/system_colours.h"

// Tests the window without files: its properties, focus, keys and accessibility tree. Widgets are
// reached in two ways, by object name and through the form's own members, and one test checks that
// both lead to the same widgets.
class Form1Test : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowHasItsDesignedFrame();
    void controlsAsDesigned_data();
    void controlsAsDesigned();
    void controlsAreCreatedInOrderAndOwnTheirDialogs();
    void backgroundFollowsThePalette();

    void focusStartsOnTheEncryptButton();
    void keysMoveTheFocus_data();
    void keysMoveTheFocus();
    void arrowsInTheCountBoxMoveTheCaret();
    void spaceOrEnterPressesTheFocusedButton_data();
    void spaceOrEnterPressesTheFocusedButton();
    void aFocusedButtonIsDrawnAsTheDefault();

    void countBoxTakesAnyTextWithoutLimit();
    void countBoxSelectsAllWhenEnteredWithTheKeyboard();

    void aScreenReaderNamesTheCountBoxByItsLabel();
    void aScreenReaderSeesEveryControlByNameAndNoBevel();

private:
    QWidget* Window() const { return tarvilon::toolkit::qt::WidgetOf(*form_); }
    // Returns null for an unknown name, so a name from a data row has to match the widget's object
    // name exactly.
    QWidget* Control(const QString& name) const { return Window()->findChild<QWidget*>(name); }
    // Gives the Qt widget behind a toolkit control, so that the tests can send it events and read
    // what Qt itself holds.
    template <class Widget>
    static Widget* W(const tarvilon::toolkit::TControl* control) {
        return tarvilon::toolkit::qt::WidgetOf<Widget>(*control);
    }
    QPushButton* Button1() const { return W<QPushButton>(form_->Button1); }
    QPushButton* Button2() const { return W<QPushButton>(form_->Button2); }
    QLineEdit* Edit1() const { return W<QLineEdit>(form_->Edit1); }
    QLabel* Label3() const { return W<QLabel>(form_->Label3); }
    QFrame* Bevel1() const { return W<QFrame>(form_->Bevel1); }

    std::unique_ptr<TForm1> form_;
};

// Waits for the window to be active, not just visible, because the keyboard focus and the keys
// sent by the tests need the active window.
void Form1Test::init() {
    form_ = std::make_unique<TForm1>();
    form_->Show();
    QVERIFY(QTest::qWaitForWindowActive(Window()));
}

// Waits until no top-level widget is left, so that one still to be deleted cannot hold the focus
// or be counted in the next test.
void Form1Test::cleanup() {
    form_.reset();
    QTRY_COMPARE(QApplication::topLevelWidgets().size(), 0);
}

void Form1Test::windowHasItsDesignedFrame() {
    QCOMPARE(Window()->windowTitle(), QString::fromUtf8("тарвилон"));
    QCOMPARE(Window()->pos(), QPoint(388, 264));  // the outer corner, at every start
    QCOMPARE(Window()->size(), QSize(313, 91));   // the client area
    // The smallest and the largest size are the same, which is what keeps the user from resizing
    // the window.
    QCOMPARE(Window()->minimumSize(), QSize(313, 91));
    QCOMPARE(Window()->maximumSize(), QSize(313, 91));
    QCOMPARE(Window()->windowOpacity(), 1.0);

    const Qt::WindowFlags flags = Window()->windowFlags();
    // The mask leaves only the bits for the kind of window; the hints are tested one by one below.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Window);
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));  // only the buttons asked for
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

    const QImage icon(QStringLiteral(":/tarvilon.png"));
    QCOMPARE(icon.size(), QSize(32, 32));
    // colorCount() is 0 for an image without a colour table, so the lower bound asks for an
    // indexed image and the upper one for at most 16 colours.
    QVERIFY(icon.colorCount() > 0 && icon.colorCount() <= 16);
    // Both are brought to one format first, so that the comparison is about the pixels and not
    // about how each image stores them.
    QCOMPARE(Window()->windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
             icon.convertToFormat(QImage::Format_ARGB32));
}

void Form1Test::controlsAsDesigned_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");  // an empty size: the control sizes itself
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<Qt::CursorShape>("cursor");

    const QString windowFont = QStringLiteral("MS Sans Serif");
    const QString buttonFont = QStringLiteral("Palatino Linotype");
    QTest::newRow("Bevel1") << "Bevel1" << QRect(8, 8, 297, 49) << "" << windowFont << 11 << false << false << false
                            << Qt::ArrowCursor;
    QTest::newRow("Label3") << "Label3" << QRect(8, 64, 0, 0) << QString::fromUtf8("количество шифруемых символов")
                            << "Times New Roman" << 16 << true << false << true << Qt::ArrowCursor;
    QTest::newRow("Button1") << "Button1" << QRect(16, 16, 137, 33) << QString::fromUtf8("шифровать") << buttonFont
                             << 19 << true << true << false << Qt::PointingHandCursor;
    QTest::newRow("Edit1") << "Edit1" << QRect(264, 64, 41, 21) << "" << windowFont << 11 << false << false << false
                           << Qt::IBeamCursor;
    QTest::newRow("Button2") << "Button2" << QRect(160, 16, 137, 33) << QString::fromUtf8("дешифровать") << buttonFont
                             << 19 << true << true << false << Qt::PointingHandCursor;
}

// Runs once for each control. Position and size are compared separately, since a control that
// sizes itself still has a fixed position.
void Form1Test::controlsAsDesigned() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    QFETCH(Qt::CursorShape, cursor);

    QWidget* control = Control(name);
    // A name that finds no widget stops the row here, before the pointer is used.
    QVERIFY(control);
    QCOMPARE(control->pos(), geometry.topLeft());
    if (geometry.size().isEmpty())
        QCOMPARE(control->size(), control->sizeHint());
    else
        QCOMPARE(control->size(), geometry.size());

    // A widget of none of these three kinds leaves the text empty, which is what the bevel's row
    // expects.
    QString shown;
    if (auto* button = qobject_cast<QPushButton*>(control)) shown = button->text();
    if (auto* label = qobject_cast<QLabel*>(control)) shown = label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(control)) shown = edit->text();
    QCOMPARE(shown, text);
    QVERIFY(!shown.contains(u'&'));  // no accelerators

    const QFont font = control->font();
    QCOMPARE(font.family(), family);  // as designed; fontconfig picks the face
    QCOMPARE(font.pixelSize(), pixelSize);
    QCOMPARE(font.bold(), bold);
    QCOMPARE(font.italic(), italic);
    QCOMPARE(font.underline(), underline);
    QCOMPARE(control->cursor().shape(), cursor);
    // The text colour is the application's own for this kind of widget, so it follows the user's
    // scheme and is not fixed by the design.
    QCOMPARE(control->palette().color(QPalette::WindowText),
             QApplication::palette(control).color(QPalette::WindowText));
}

void Form1Test::controlsAreCreatedInOrderAndOwnTheirDialogs() {
    QStringList created;
    // Children that are not widgets are passed over, as they have no place in the stacking order.
    for (QObject* child : Window()->children())
        if (child->isWidgetType()) created << child->objectName();
    // Later ones lie above earlier ones: the buttons above the bevel.
    QCOMPARE(created, (QStringList{"Bevel1", "Label3", "Button1", "Edit1", "Button2"}));

    // Ties the form's members to the names: two members exchanged by mistake would pass a test
    // that uses names alone. The casts give both sides the type that QCOMPARE needs.
    QCOMPARE(static_cast<QWidget*>(Button1()), Control("Button1"));
    QCOMPARE(static_cast<QWidget*>(Bevel1()), Control("Bevel1"));
    QCOMPARE(static_cast<QWidget*>(Label3()), Control("Label3"));
    QCOMPARE(static_cast<QWidget*>(Edit1()), Control("Edit1"));
    QCOMPARE(static_cast<QWidget*>(Button2()), Control("Button2"));
    QCOMPARE(Bevel1()->frameShape(), QFrame::Panel);
    QCOMPARE(Bevel1()->frameShadow(), QFrame::Sunken);
    // Two separate dialogs, so a name chosen for encrypting is not taken over for decrypting.
    QVERIFY(form_->OpenDialog1 && form_->OpenDialog2 && form_->OpenDialog1 != form_->OpenDialog2);
    QCOMPARE(&form_->OpenDialog1->Owner(), static_cast<tarvilon::toolkit::TForm*>(form_.get()));
    QCOMPARE(&form_->OpenDialog2->Owner(), static_cast<tarvilon::toolkit::TForm*>(form_.get()));
    // No file is chosen at the start, which is why a first click with the dialog cancelled ends in
    // the message that there is none.
    QCOMPARE(QString::fromStdString(form_->OpenDialog1->FileName()), QString());
}

void Form1Test::backgroundFollowsThePalette() {
    using tarvilon::toolkit::qt::GradientInactiveCaption;
    QCOMPARE(Window()->palette().color(QPalette::Window), GradientInactiveCaption(QApplication::palette(Window())));
    // The window is filled with it; the label and the bevel show it through.
    QCOMPARE(Window()->grab().toImage().pixelColor(4, 4), Window()->palette().color(QPalette::Window));

    // A change of the user's scheme while the window is open.
    const QPalette before = QApplication::palette();
    QPalette dark(QColor(60, 60, 60), QColor(30, 30, 30));
    dark.setColor(QPalette::Highlight, QColor(20, 80, 160));
    QApplication::setPalette(dark);
    const QColor darkCaption = GradientInactiveCaption(QApplication::palette(Window()));
    QCOMPARE(darkCaption, QColor(28, 43, 63));
    QTRY_COMPARE(Window()->palette().color(QPalette::Window), darkCaption);
    QApplication::setPalette(before);
    QTRY_COMPARE(Window()->palette().color(QPalette::Window), GradientInactiveCaption(QApplication::palette(Window())));
}

void Form1Test::focusStartsOnTheEncryptButton() { QCOMPARE(QApplication::focusWidget(), Control("Button1")); }

// The ring is Button1, Edit1, Button2 and round again, in both directions. The arrow keys walk the
// same ring from the buttons. There are no arrow rows that start in Edit1, because there the
// arrows belong to the caret, which has its own test.
void Form1Test::keysMoveTheFocus_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("to");

    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    QTest::newRow("Tab 1") << "Button1" << Qt::Key_Tab << none << "Edit1";
    QTest::newRow("Tab 2") << "Edit1" << Qt::Key_Tab << none << "Button2";
    QTest::newRow("Tab wraps") << "Button2" << Qt::Key_Tab << none << "Button1";
    // Shift+Tab reaches a widget as Key_Backtab with the shift modifier still set, so the rows
    // send it that way.
    QTest::newRow("Shift+Tab wraps") << "Button1" << Qt::Key_Backtab << shift << "Button2";
    QTest::newRow("Shift+Tab 2") << "Button2" << Qt::Key_Backtab << shift << "Edit1";
    QTest::newRow("Shift+Tab 1") << "Edit1" << Qt::Key_Backtab << shift << "Button1";
    QTest::newRow("Right") << "Button1" << Qt::Key_Right << none << "Edit1";
    QTest::newRow("Down") << "Button1" << Qt::Key_Down << none << "Edit1";
    QTest::newRow("Right wraps") << "Button2" << Qt::Key_Right << none << "Button1";
    QTest::newRow("Down wraps") << "Button2" << Qt::Key_Down << none << "Button1";
    QTest::newRow("Left wraps") << "Button1" << Qt::Key_Left << none << "Button2";
    QTest::newRow("Up wraps") << "Button1" << Qt::Key_Up << none << "Button2";
    QTest::newRow("Left") << "Button2" << Qt::Key_Left << none << "Edit1";
    QTest::newRow("Up") << "Button2" << Qt::Key_Up << none << "Edit1";
}

// Checks that the focus really is on the starting control before the key is sent; otherwise a key
// that did nothing could pass as a move.
void Form1Test::keysMoveTheFocus() {
    QFETCH(QString, from);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, to);

    Control(from)->setFocus(Qt::OtherFocusReason);
    QCOMPARE(QApplication::focusWidget(), Control(from));
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    QCOMPARE(QApplication::focusWidget()->objectName(), to);
}

// The caret starts behind "127". Home takes it to 0 and Right to 1, which shows that the keys
// reach the text, while Up and Down must not move the focus to a button as they would from one.
void Form1Test::arrowsInTheCountBoxMoveTheCaret() {
    Edit1()->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(Edit1(), QStringLiteral("127"));
    QTest::keyClick(Edit1(), Qt::Key_Left);
    QTest::keyClick(Edit1(), Qt::Key_Up);  // a one-line box: nowhere to go, no focus change
    QCOMPARE(QApplication::focusWidget(), Edit1());
    QTest::keyClick(Edit1(), Qt::Key_Home);
    QTest::keyClick(Edit1(), Qt::Key_Right);
    QCOMPARE(Edit1()->cursorPosition(), 1);
    QTest::keyClick(Edit1(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), Edit1());
}

// The rows for Edit1 expect no click at all: Return and Enter press the button that has the focus
// and do not reach one from the count box.
void Form1Test::spaceOrEnterPressesTheFocusedButton_data() {
    QTest::addColumn<QString>("focused");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<int>("button1Clicks");
    QTest::addColumn<int>("button2Clicks");

    QTest::newRow("Space on Button1") << "Button1" << Qt::Key_Space << 1 << 0;
    QTest::newRow("Return on Button1") << "Button1" << Qt::Key_Return << 1 << 0;
    QTest::newRow("Enter on Button2") << "Button2" << Qt::Key_Enter << 0 << 1;
    QTest::newRow("Space on Button2") << "Button2" << Qt::Key_Space << 0 << 1;
    QTest::newRow("Return in Edit1") << "Edit1" << Qt::Key_Return << 0 << 0;
    QTest::newRow("Enter in Edit1") << "Edit1" << Qt::Key_Enter << 0 << 0;
}

void Form1Test::spaceOrEnterPressesTheFocusedButton() {
    QFETCH(QString, focused);
    QFETCH(Qt::Key, key);
    QFETCH(int, button1Clicks);
    QFETCH(int, button2Clicks);

    QSignalSpy clicks1(Button1(), &QPushButton::clicked);
    QSignalSpy clicks2(Button2(), &QPushButton::clicked);
    Control(focused)->setFocus(Qt::TabFocusReason);
    // A press runs the button's command: its file dialog, cancelled here, then
    // the message that no file was chosen.
    const bool pressed = button1Clicks + button2Clicks > 0;
    tarvilon::test::ModalScript script(
        pressed ? std::deque<tarvilon::test::ModalStep>{tarvilon::test::Cancel(), tarvilon::test::PressEnter()}
                : std::deque<tarvilon::test::ModalStep>{});
    QTest::keyClick(Control(focused), key);
    QCOMPARE(clicks1.count(), button1Clicks);
    QCOMPARE(clicks2.count(), button2Clicks);
    QCOMPARE(script.Log().size(), pressed ? 2 : 0);
    // Back from the dialogs, as a window manager gives the window back the
    // keyboard: the focus is where it was.
    Window()->activateWindow();
    QTRY_VERIFY(Window()->isActiveWindow());
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), focused);
}

// Starts from the focus that the window gives Button1 when it opens, and then walks the focus ring
// once with Tab.
void Form1Test::aFocusedButtonIsDrawnAsTheDefault() {
    // Neither button is the window's default, but the one with the focus is
    // drawn as the default while it has it.
    QVERIFY(Button1()->isDefault());
    QVERIFY(!Button2()->isDefault());
    // While the count box has the focus neither button is the default, which agrees with Return
    // pressing nothing there.
    QTest::keyClick(Button1(), Qt::Key_Tab);  // into the count box
    QVERIFY(!Button1()->isDefault());
    QVERIFY(!Button2()->isDefault());
    QTest::keyClick(Edit1(), Qt::Key_Tab);
    QVERIFY(!Button1()->isDefault());
    QVERIFY(Button2()->isDefault());
}

void Form1Test::countBoxTakesAnyTextWithoutLimit() {
    QCOMPARE(Edit1()->text(), QString());
    QCOMPARE(Edit1()->maxLength(), std::numeric_limits<int>::max());
    Edit1()->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(Edit1(), QStringLiteral(" -12x "));
    QTest::sendKeyEvent(QTest::Click, Edit1(), Qt::Key_unknown, QString::fromUtf8("ы"), Qt::NoModifier);
    QCOMPARE(Edit1()->text(), QString::fromUtf8(" -12x ы"));

    // Longer than Qt's usual limit of 32767 characters, pasted in one go.
    const QString longText(40000, u'7');
    QApplication::clipboard()->setText(longText);
    QTest::keyClick(Edit1(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Edit1(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Edit1()->text().size(), longText.size());
}

void Form1Test::countBoxSelectsAllWhenEnteredWithTheKeyboard() {
    Edit1()->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(Edit1(), QStringLiteral("25"));

    QTest::keyClick(Edit1(), Qt::Key_Tab);     // to Button2
    QTest::keyClick(Button2(), Qt::Key_Left);  // back by arrow
    QCOMPARE(QApplication::focusWidget(), Edit1());
    QCOMPARE(Edit1()->selectedText(), QStringLiteral("25"));

    QTest::keyClick(Edit1(), Qt::Key_Backtab, Qt::ShiftModifier);  // to Button1
    QTest::keyClick(Button1(), Qt::Key_Tab);                       // back by Tab
    QCOMPARE(Edit1()->selectedText(), QStringLiteral("25"));

    // A click puts the caret where it lands and selects nothing.
    QTest::keyClick(Edit1(), Qt::Key_Tab);
    QTest::mouseClick(Edit1(), Qt::LeftButton, {}, QPoint(30, 10));
    QCOMPARE(QApplication::focusWidget(), Edit1());
    QCOMPARE(Edit1()->selectedText(), QString());
}

// The box has no text of its own to be announced by, so its name is taken from the label beside
// it.
void Form1Test::aScreenReaderNamesTheCountBoxByItsLabel() {
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(Edit1());
    QVERIFY(box);
    QCOMPARE(box->text(QAccessible::Name), QString::fromUtf8("количество шифруемых символов"));
    const auto labels = box->relations(QAccessible::Label);  // the box is labelled by ...
    // Checked before first() is used, which needs a list that is not empty.
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first().first->object(), Label3());
    // ... and nothing else changes: the label draws its text as before and
    // gives no accelerator.
    QCOMPARE(Label3()->buddy(), Edit1());
    QVERIFY(QKeySequence::mnemonic(Label3()->text()).isEmpty());
    // Plain text means that the label never takes its text for markup.
    QCOMPARE(Label3()->textFormat(), Qt::PlainText);
}

// Walks the window's accessible children and writes each as role and name, so that one comparison
// covers the number of controls, their order, their kind and their names.
void Form1Test::aScreenReaderSeesEveryControlByNameAndNoBevel() {
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(Window());
    QVERIFY(window);
    QCOMPARE(window->text(QAccessible::Name), QString::fromUtf8("тарвилон"));
    QStringList seen;
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface* control = window->child(i);
        QVERIFY(control);
        // The tree has to agree in both directions: a child names the window as its parent, and
        // the window finds the child at the index it came from.
        QCOMPARE(control->parent()->object(), Window());
        QCOMPARE(window->indexOfChild(control), i);
        seen << QStringLiteral("%1 %2").arg(control->role()).arg(control->text(QAccessible::Name));
    }
    // Builds the expected entries with the same format as the loop, so the roles are compared as
    // numbers on both sides.
    const auto as = [](QAccessible::Role role, const char* name) {
        return QStringLiteral("%1 %2").arg(role).arg(QString::fromUtf8(name));
    };
    // The order is that in which the controls were created, with the bevel left out. The count box
    // appears under the label's text, as it is named by it.
    QCOMPARE(seen, (QStringList{as(QAccessible::StaticText, "количество шифруемых символов"),
                                as(QAccessible::Button, "шифровать"),
                                as(QAccessible::EditableText, "количество шифруемых символов"),
                                as(QAccessible::Button, "дешифровать")}));
    // -1 means that the window does not count the bevel among its children, so a reader passes
    // over this mere decoration.
    QCOMPARE(window->indexOfChild(QAccessible::queryAccessibleInterface(Bevel1())), -1);
}

TARVILON_GUI_TEST_MAIN(Form1Test)
#include "form1_test.moc"
