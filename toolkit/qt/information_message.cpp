// The information message on Qt: a dialog of its own, since Qt's message box
// closes on Esc.

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

#include "toolkit/messages.h"
#include "toolkit/qt/caption_room.h"
#include "toolkit/qt/information_dialog.h"
#include "toolkit/qt/peers.h"

namespace tarvilon::toolkit {
namespace qt {

TInformationDialog::TInformationDialog(QWidget* owner, const QString& message)
    : TPlaced(TPlacement::kMessage, owner,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                  Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("Information"));
    setWindowModality(Qt::ApplicationModal);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("iconLabel"));
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this)
                        .pixmap(iconSize, iconSize));
    icon->setAlignment(Qt::AlignTop);

    message_ = new QLabel(message, this);
    message_->setObjectName(QStringLiteral("messageLabel"));
    message_->setTextFormat(Qt::PlainText);
    message_->setFont(QApplication::font("QMessageBoxLabel"));  // the system's message font
    // A message runs on one line up to half the screen's width and wraps
    // there. A word-wrapping label alone would pick a narrow width of its own.
    message_->setWordWrap(true);
    const int wrapWidth = OwnerScreen(owner).geometry().width() / 2;
    int longestLine = 0;
    for (const QString& line : message.split(u'\n'))
        longestLine = std::max(longestLine, message_->fontMetrics().horizontalAdvance(line));
    message_->setMinimumWidth(std::min(longestLine + 1, wrapWidth));
    message_->setMaximumWidth(wrapWidth);

    yes_ = new QPushButton(QStringLiteral("&Yes"), this);
    yes_->setObjectName(QStringLiteral("yesButton"));
    yes_->setDefault(true);
    connect(yes_, &QPushButton::clicked, this, &QDialog::accept);

    auto* text = new QHBoxLayout;
    text->addWidget(icon);
    text->addWidget(message_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(yes_);
    buttons->addStretch();
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(text);
    whole->addLayout(buttons);
    whole->addItem(CaptionStrut(*this));
    whole->setSizeConstraint(QLayout::SetFixedSize);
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
