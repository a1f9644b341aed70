// The message probe on Qt: the box's widgets as Qt has them.

#include "tests/support/message_probe.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QTimer>

#include <algorithm>

#include "toolkit/messages.h"

namespace tarvilon::test {

// ShowInformationMessage returns only once the box is closed, so the measuring is left to a timer
// started beforehand. Without a box found, seen keeps its initial values.
TShownMessage ShowMessage(const std::string& message) {
    TShownMessage seen;
    // Looks, from inside the box's own loop, for the box once it is up.
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&seen, &look] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        auto* text = box ? box->findChild<QLabel*>(QStringLiteral("messageLabel")) : nullptr;
        // Not up yet: the timer tries again 10 ms later.
        if (!text || !box->isVisible()) return;
        look.stop();
        seen.shown = true;
        seen.clientWidth = box->width();
        seen.captionWidth = QFontMetrics(box->font()).horizontalAdvance(box->windowTitle());
        const QStyle& style = *box->style();
        // Room for three buttons and the icon: with buttons of 18 and an icon of 16, 3 * 18 + 16 =
        // 70.
        seen.titleBarParts = 3 * style.pixelMetric(QStyle::PM_TitleBarButtonSize, nullptr, box) +
                             style.pixelMetric(QStyle::PM_SmallIconSize, nullptr, box);
        seen.textWidth = text->width();
        // Keeps the widest line, each measured by itself.
        for (const QString& line : text->text().split(u'\n'))
            seen.lineWidth = std::max(seen.lineWidth, text->fontMetrics().horizontalAdvance(line));
        seen.screenWidth = box->screen()->geometry().width();
        // Closes the box, which lets the blocked call below return.
        box->accept();
    });
    look.start(10);
    toolkit::ShowInformationMessage(message);
    return seen;
}

}  // namespace tarvilon::test
