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

toolkit::TFontKind KindOf(QFont::StyleHint hint) {
    switch (hint) {
        case QFont::Serif:
            return toolkit::TFontKind::kSerif;
        case QFont::SansSerif:
            return toolkit::TFontKind::kSansSerif;
        default:
            return toolkit::TFontKind::kAny;
    }
}

TShownFont FontOf(const QWidget& widget) {
    const QFont font = widget.font();
    return {font.family().toStdString(), font.pixelSize(), font.bold(), font.italic(), font.underline(),
            KindOf(font.styleHint())};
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

// Qt's ring of tab stops runs through the window and has no first of its
// own: it is read from the control the window hands the keyboard to, its
// focus widget (the first tab step until the focus moves), or else from
// where the ring comes in after the window.
std::vector<std::string> ShownTabOrder(const toolkit::TForm& form) {
    QWidget* window = toolkit::qt::WidgetOf(form);
    const auto tabStop = [&](const QWidget* widget) {
        return IsControlOf(form, widget) && (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled();
    };
    QWidget* first = window->focusWidget();
    if (!tabStop(first)) {
        first = window->nextInFocusChain();
        while (first != window && !tabStop(first)) first = first->nextInFocusChain();
        if (first == window) return {};
    }
    std::vector<std::string> order;
    QWidget* next = first;
    do {
        if (tabStop(next)) order.push_back(next->objectName().toStdString());
        next = next->nextInFocusChain();
    } while (next && next != first);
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
