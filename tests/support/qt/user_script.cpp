// The user at the window on Qt: Qt's modal script (tests/support/modal_script.h)
// answering Qt's widgets, its faults reported to GoogleTest.

#include "tests/support/user_script.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QWindow>

#include "tests/support/modal_script.h"
#include "toolkit/qt/peers.h"

namespace tarvilon::test {
namespace user {

struct ModalWindow {
    QWidget& widget;
};

namespace {

Step Over(ModalStep step) {
    return [step = std::move(step)](ModalWindow& window) { step(window.widget); };
}

}  // namespace

Step Choose(const std::string& path) { return Over(test::Choose(QString::fromStdString(path))); }

Step TypeWholeName(const std::string& path) {
    return Over([path = QString::fromStdString(path)](QWidget& dialog) {
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        if (!edit || !buttons) return;
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        TypeText(edit, path);
        if (QCompleter* completer = edit->completer()) completer->popup()->hide();
        QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
    });
}

Step Cancel() { return Over(test::Cancel()); }

Step PressEnter(std::function<void()> first) { return Over(test::PressEnter(std::move(first))); }

Step ClickOk(std::function<void()> first) {
    return Over([first = std::move(first)](QWidget& box) {
        if (first) first();
        test::ClickOk()(box);
    });
}

}  // namespace user

void ShowAndWait(toolkit::TForm& form) {
    form.Show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(toolkit::qt::WidgetOf(form)));
}

Transcript ClickAnswering(const toolkit::TButton& button, std::deque<user::Step> steps, std::source_location where) {
    std::deque<ModalStep> qtSteps;
    for (user::Step& step : steps)
        qtSteps.push_back([step = std::move(step)](QWidget& widget) {
            user::ModalWindow window{widget};
            step(window);
        });
    ModalScript script(std::move(qtSteps), where);
    script.ReportFaultsTo([where](const QString& fault) {
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << "modal script: " << fault.toStdString();
    });
    // Returns when the command has ended.
    QTest::mouseClick(toolkit::qt::WidgetOf<QPushButton>(button), Qt::LeftButton);
    Transcript transcript;
    for (const QString& line : script.Log()) transcript.push_back(line.toStdString());
    return transcript;
}

namespace {

// Takes the mouse's presses and releases on their way into a window, so
// that what the probe sends does nothing there.
class PressCatcher : public QObject {
public:
    bool pressed = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) pressed = true;
        return event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease;
    }
};

}  // namespace

// A window under a modal one is still enabled on Qt; what keeps the user out
// is that Qt drops the system's input to it. So the probe sends a click the
// way the system does (through the window system interface, which QTest's
// clicks on a QWindow take) and looks whether it arrives.
bool TakesInput(const toolkit::TForm& form) {
    QWindow* window = toolkit::qt::WidgetOf(form)->windowHandle();
    if (!window) return false;
    PressCatcher catcher;
    window->installEventFilter(&catcher);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    window->removeEventFilter(&catcher);
    return catcher.pressed;
}

bool NoWindowIsLeft() {
    return QTest::qWaitFor([] { return QApplication::topLevelWidgets().isEmpty(); });
}

}  // namespace tarvilon::test
