#include "toolkit/form.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QPalette>
#include <QPoint>
#include <QVariant>

#include "toolkit/system_colours.h"

namespace tarvilon::toolkit {
namespace {

// The platform's text height of a font: ascent plus descent, the same for
// every character, "0" included.
int ZeroHeight(const QFont& font) { return QFontMetrics(font).height(); }

QFont WithPixelSize(QFont font, int pixelSize) {
    font.setPixelSize(pixelSize);
    return font;
}

TBounds BoundsOf(const QWidget& widget) {
    const QRect r = widget.geometry();
    return {r.x(), r.y(), r.width(), r.height()};
}

}  // namespace

TForm::TForm(QWidget* parent) : QWidget(parent) {}

void TForm::CompleteCreation(TBorder border) {
    ApplyFontsAndScale();
    ApplyBorder(border);
    FollowPalette();
    const QVariant position = property(kFramePositionProperty);
    if (position.isValid()) move(position.toPoint());
}

void TForm::ApplyFontsAndScale() {
    // Qt 6 usually scales the whole window by the screen's pixel ratio itself
    // and reports 96 here; then nothing changes.
    TLayoutScale layoutScale(1, 1);
    const int designedPixelSize = property(kFontPixelSizeProperty).toInt();
    if (designedPixelSize > 0) {
        const QFont windowFont =
            WithPixelSize(font(), WindowFontPixelSize(designedPixelSize, logicalDpiY()));
        setFont(windowFont);
        layoutScale = TLayoutScale(ZeroHeight(windowFont),
                                   ZeroHeight(WithPixelSize(windowFont, designedPixelSize)));
    }

    // The controls of the layout; a control's own inner widgets are its own.
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const int ownPixelSize = control->property(kFontPixelSizeProperty).toInt();
        if (ownPixelSize > 0)
            control->setFont(WithPixelSize(control->font(), layoutScale.Apply(ownPixelSize)));
        if (layoutScale.Changes()) {
            const TBounds b = layoutScale.Apply(BoundsOf(*control));
            control->setGeometry(b.left, b.top, b.width, b.height);
        }
        if (control->property(kAutoSizeProperty).toBool()) control->adjustSize();
    }
    if (layoutScale.Changes()) resize(layoutScale.Apply(width()), layoutScale.Apply(height()));
}

void TForm::ApplyBorder(TBorder border) {
    if (border != TBorder::kSingleFixed) return;
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(size());
}

void TForm::FollowPalette() {
    // Our own palette change comes back as a PaletteChange; ignore it.
    followingPalette_ = true;
    QPalette own;  // sets the one role; the others stay inherited
    own.setColor(QPalette::Window, GradientInactiveCaption(QApplication::palette(this)));
    setPalette(own);
    followingPalette_ = false;
}

void TForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    const bool schemeChanged = event->type() == QEvent::ApplicationPaletteChange ||
                               event->type() == QEvent::PaletteChange;
    if (schemeChanged && !followingPalette_) FollowPalette();
}

}  // namespace tarvilon::toolkit
