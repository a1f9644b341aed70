// The form probe on Qt: the form's widgets as Qt has them.

#include "tests/support/form_probe.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QFont>
#include <QTest>
#include <QWidget>

#include "toolkit/qt/peers.h"

namespace tarvilon::test {
namespace {

TShownFont FontOf(const QWidget& widget) {
    const QFont font = widget.font();
    return {font.family().toStdString(), font.pixelSize(), font.bold(), font.italic(), font.underline()};
}

bool IsControlOf(const toolkit::TForm& form, const QWidget* widget) {
    for (const auto& control : form.Controls())
        if (toolkit::qt::WidgetOf(*control) == widget) return true;
    return false;
}

}  // namespace

toolkit::TBounds ShownWindow(const toolkit::TForm& form) {
    const QWidget& window = *toolkit::qt::WidgetOf(form);
    return {window.pos().x(), window.pos().y(), window.width(), window.height()};  // pos: the frame's
}

TShownFont ShownWindowFont(const toolkit::TForm& form) { return FontOf(*toolkit::qt::WidgetOf(form)); }

toolkit::TBounds ShownBounds(const toolkit::TControl& control) {
    const QRect r = toolkit::qt::WidgetOf(control)->geometry();
    return {r.x(), r.y(), r.width(), r.height()};
}

TShownFont ShownFont(const toolkit::TControl& control) { return FontOf(*toolkit::qt::WidgetOf(control)); }

TShownSize ShownTextSize(const toolkit::TControl& control) {
    const QSize hint = toolkit::qt::WidgetOf(control)->sizeHint();
    return {hint.width(), hint.height()};
}

bool ShowsHandCursor(const toolkit::TControl& control) {
    return toolkit::qt::WidgetOf(control)->cursor().shape() == Qt::PointingHandCursor;
}

std::vector<std::string> ShownTabOrder(const toolkit::TForm& form) {
    QWidget* window = toolkit::qt::WidgetOf(form);
    std::vector<std::string> order;
    for (QWidget* next = window->nextInFocusChain(); next && next != window; next = next->nextInFocusChain())
        if (IsControlOf(form, next) && (next->focusPolicy() & Qt::TabFocus) && next->isEnabled())
            order.push_back(next->objectName().toStdString());
    return order;
}

bool WaitUntilActive(const toolkit::TForm& form) { return QTest::qWaitForWindowActive(toolkit::qt::WidgetOf(form)); }

std::string FocusedControl(const toolkit::TForm& form) {
    const QWidget* focused = QApplication::focusWidget();
    return IsControlOf(form, focused) ? focused->objectName().toStdString() : std::string();
}

void PressTab(const toolkit::TForm& form) {
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused ? focused : toolkit::qt::WidgetOf(form), Qt::Key_Tab);
}

void Click(const toolkit::TControl& control) { QTest::mouseClick(toolkit::qt::WidgetOf(control), Qt::LeftButton); }

void ProcessEvents() { QCoreApplication::processEvents(); }

}  // namespace tarvilon::test
