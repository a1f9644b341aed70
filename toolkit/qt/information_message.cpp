// The information message on Qt: a dialog of its own, since Qt's message box
// closes on Esc.

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QList>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QStyle>

#include <algorithm>

#include "toolkit/message_layout.h"
#include "toolkit/messages.h"
#include "toolkit/qt/caption_room.h"
#include "toolkit/qt/information_dialog.h"
#include "toolkit/qt/peers.h"

namespace tarvilon::toolkit {
namespace qt {
namespace {

QRect Rect(const TBounds& b) { return {b.left, b.top, b.width, b.height}; }

// The rule's layout as a Qt layout of the box, so that the box is sized as
// Qt sizes a window of fixed size, and its parts are placed again in what
// the window system gives it (message_layout.h, FittedTo). A label aligns
// what it shows in its cell: the icon at the top, the text centred down.
class TMessageBoxQtLayout : public QLayout {
public:
    TMessageBoxQtLayout(QWidget& box, QWidget& icon, QWidget& text, QWidget& button, const TMessageBoxLayout& layout)
        : QLayout(&box), icon_(&icon), text_(&text), button_(&button), layout_(layout) {
        setContentsMargins(0, 0, 0, 0);  // the rule's margins are in its places
        setSizeConstraint(QLayout::SetFixedSize);
        for (QWidget* part : {&icon, &text, &button}) items_.append(new QWidgetItem(part));
    }
    ~TMessageBoxQtLayout() override { qDeleteAll(items_); }

    QSize sizeHint() const override { return {layout_.client.width, layout_.client.height}; }
    // The text wraps, so the box's height follows from its width; Qt sizes
    // such a window as it is, a pixel short or not, at a fractional scale.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int) const override { return layout_.client.height; }
    void setGeometry(const QRect& r) override {
        QLayout::setGeometry(r);
        const TMessageBoxLayout fitted = FittedTo(layout_, {r.width(), r.height()});
        icon_->setGeometry(Rect(fitted.iconCell).translated(r.topLeft()));
        text_->setGeometry(Rect(fitted.textCell).translated(r.topLeft()));
        button_->setGeometry(Rect(fitted.button).translated(r.topLeft()));
    }
    void addItem(QLayoutItem* item) override { items_.append(item); }
    QLayoutItem* itemAt(int index) const override { return items_.value(index); }
    QLayoutItem* takeAt(int index) override {
        return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
    }
    int count() const override { return static_cast<int>(items_.size()); }

private:
    QWidget* icon_;
    QWidget* text_;
    QWidget* button_;
    TMessageBoxLayout layout_;
    QList<QLayoutItem*> items_;
};

}  // namespace

TInformationDialog::TInformationDialog(QWidget* owner, const QString& message)
    : TPlaced(TPlacement::kMessage, owner,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                  Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("Information"));
    setWindowModality(Qt::ApplicationModal);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("iconLabel"));
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this).pixmap(iconSize, iconSize));
    icon->setAlignment(Qt::AlignTop);

    message_ = new QLabel(message, this);
    message_->setObjectName(QStringLiteral("messageLabel"));
    message_->setTextFormat(Qt::PlainText);
    message_->setFont(QApplication::font("QMessageBoxLabel"));  // the system's message font
    message_->setWordWrap(true);                                // at the width the layout gives it

    yes_ = new QPushButton(QStringLiteral("&Yes"), this);
    yes_->setObjectName(QStringLiteral("yesButton"));
    yes_->setDefault(true);
    connect(yes_, &QPushButton::clicked, this, &QDialog::accept);

    // The shared rule (message_layout.h) in Qt's measures: the style's
    // margin and spacing of a dialog's layout, the widgets' own sizes.
    TMessageMeasures measures;
    measures.margin = style()->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, this);
    measures.gap = style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, this);
    measures.captionWidth = CaptionWidth(*this);
    // The caption's room on Qt's boxes lies inside the layout's margins
    // (caption_room.h), so the margins count with the title bar's furniture.
    measures.captionFurniture = kTitleBarFurniture + 2 * measures.margin;
    for (const QString& line : message.split(u'\n'))
        measures.textWidth = std::max(measures.textWidth, message_->fontMetrics().horizontalAdvance(line));
    measures.icon = {icon->sizeHint().width(), icon->sizeHint().height()};
    measures.button = {yes_->sizeHint().width(), yes_->sizeHint().height()};
    measures.screenWidth = OwnerScreen(owner).geometry().width();
    const TMessageBoxLayout layout =
        LayOutMessageBox(measures, [this](int width) { return message_->heightForWidth(width); });

    new TMessageBoxQtLayout(*this, *icon, *message_, *yes_, layout);
    yes_->setFocus();
}

void TInformationDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();  // Esc does nothing: the message is to be acknowledged
        return;
    }
    // The button's accelerator works without Alt too, as in a message box.
    if (event->key() == Qt::Key_Y &&
        !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))) {
        yes_->animateClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace qt

void ShowInformationMessage(const std::string& message) {
    qt::TInformationDialog dialog(qt::ShownMainWindow(), QString::fromStdString(message));
    dialog.exec();
}

}  // namespace tarvilon::toolkit
