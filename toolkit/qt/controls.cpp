// The controls' texts on Qt.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include "toolkit/controls.h"
#include "toolkit/qt/peers.h"

namespace tarvilon::toolkit {

std::string TButton::Caption() const {
    // A null widget gives the same empty string as a button without text.
    const auto* button = qt::WidgetOf<QPushButton>(*this);
    return button ? button->text().toStdString() : std::string();
}

std::string TEdit::Text() const {
    // The widget holds the text, so this includes what the user has typed.
    const auto* edit = qt::WidgetOf<QLineEdit>(*this);
    return edit ? edit->text().toStdString() : std::string();
}

void TEdit::SetText(const std::string& text) {
    // Replaces the whole text and clears the edit's undo history; without a widget the new text is
    // dropped.
    if (auto* edit = qt::WidgetOf<QLineEdit>(*this)) edit->setText(QString::fromStdString(text));
}

std::string TLabel::Caption() const {
    const auto* label = qt::WidgetOf<QLabel>(*this);
    return label ? label->text().toStdString() : std::string();
}

}  // namespace tarvilon::toolkit
