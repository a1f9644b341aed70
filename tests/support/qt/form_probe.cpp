// The form probe on Qt: the form's widgets as Qt has them.

#include "tests/support/form_probe.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFont>
#include <QWidget>

#include "toolkit/qt/peers.h"

namespace tarvilon::test {
namespace {

toolkit::TFontKind KindOf(QFont::StyleHint hint) {
    switch (hint) {
        case QFont::Serif: return toolkit::TFontKind::kSerif;
        case QFont::SansSerif: return toolkit::TFontKind::kSansSerif;
        default: return toolkit::TFontKind::kAny;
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

std::vector<std::string> ShownTabOrder(const toolkit::TForm& form) {
    QWidget* window = toolkit::qt::WidgetOf(form);
    std::vector<std::string> order;
    for (QWidget* next = window->nextInFocusChain(); next && next != window; next = next->nextInFocusChain())
        if (IsControlOf(form, next) && (next->focusPolicy() & Qt::TabFocus) && next->isEnabled())
            order.push_back(next->objectName().toStdString());
    return order;
}

void ProcessEvents() { QCoreApplication::processEvents(); }

}  // namespace tarvilon::test
