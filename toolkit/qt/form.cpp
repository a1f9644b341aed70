// A form on Qt: a top-level widget with its controls from the layout's
// table, the layout scaling rule at the screen's resolution, system colour 28
// following the palette, a single fixed border without maximize.

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "toolkit/backend.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/layout_scale.h"
#include "toolkit/qt/peers.h"
#include "toolkit/qt/system_colours.h"

namespace tarvilon::toolkit {
namespace {

QString Text(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// The icon the layout names, read in the format its name ends with. Left to
// guess, Qt's image reader loads every image format plugin of the system to
// ask each whether it reads the file, about a millisecond before the window
// is shown; told the format, Qt's own PNG reader takes it without them. A
// file that does not read so goes the general way.
QIcon IconOf(std::string_view name) {
    const QString fileName = Text(name);
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly)) {
        QImageReader reader(&file, QFileInfo(fileName).suffix().toLatin1());
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull()) return QIcon(QPixmap::fromImage(image));
    }
    return QIcon(fileName);
}

// The family's kind: where neither the face nor a substitute fontconfig
// names for it is there, Qt falls back on a face of the same kind.
QFont::StyleHint StyleHintOf(TFontKind kind) {
    switch (kind) {
        case TFontKind::kSerif:
            return QFont::Serif;
        case TFontKind::kSansSerif:
            return QFont::SansSerif;
        case TFontKind::kAny:
            break;
    }
    return QFont::AnyStyle;
}

// A font of the layout at a character height in pixels. Designer fonts know
// only point sizes, and the layout is designed in pixels. Qt has no
// character sets: fontconfig picks a face that has the characters.
QFont FontOf(const TFontLayout& layout, int pixelSize) {
    QFont font;
    font.setFamilies(QStringList{Text(layout.family)});
    font.setStyleHint(StyleHintOf(layout.kind));
    font.setPixelSize(pixelSize);
    font.setBold(layout.bold);
    font.setItalic(layout.italic);
    font.setUnderline(layout.underline);
    return font;
}

// The platform's text height of a font: ascent plus descent, the same for
// every character, "0" included.
int ZeroHeight(const QFont& font) { return QFontMetrics(font).height(); }

QWidget* NewWidget(const TControlLayout& layout, QWidget* parent) {
    switch (layout.kind) {
        case TControlKind::kBevel: {
            // A box, lowered: one line, dark above and left, light below and
            // right, which is Qt's sunken Panel (Qt's Box draws a double
            // etched line).
            auto* bevel = new QFrame(parent);
            bevel->setFrameShape(QFrame::Panel);
            bevel->setFrameShadow(QFrame::Sunken);
            bevel->setLineWidth(1);
            return bevel;
        }
        case TControlKind::kLabel: {
            auto* label = new QLabel(parent);
            label->setTextFormat(Qt::PlainText);  // no markup, no accelerator
            label->setText(Text(layout.text));
            return label;
        }
        case TControlKind::kButton: {
            auto* button = new QPushButton(parent);
            button->setText(Text(layout.text));
            // Not the window's default, but drawn as the default while it
            // has the focus.
            button->setAutoDefault(true);
            button->setDefault(false);
            return button;
        }
        case TControlKind::kEdit: {
            auto* edit = new QLineEdit(parent);
            edit->setMaxLength(std::numeric_limits<int>::max());  // no limit
            edit->setText(Text(layout.text));
            return edit;
        }
    }
    return new QWidget(parent);
}

QWidget* ControlWidget(const TFormPeer& form, std::string_view name) {
    for (const TControlPeer* control : form.controls)
        if (control->layout.name == name) return control->widget;
    return nullptr;
}

// The window font at the screen's resolution, then the scale of the whole
// layout by its text height. Qt 6 usually scales the whole window by the
// screen's pixel ratio itself and reports 96 here; then nothing changes.
void ApplyFontsAndScale(TFormPeer& form) {
    QWidget& window = *form.widget;
    const TFontLayout& designed = form.layout.font;
    TLayoutScale scale(1, 1);
    int windowPixelSize = designed.pixelSize;
    if (designed.pixelSize > 0) {
        windowPixelSize = WindowFontPixelSize(designed.pixelSize, window.logicalDpiY());
        const QFont windowFont = FontOf(designed, windowPixelSize);
        window.setFont(windowFont);
        scale = TLayoutScale(ZeroHeight(windowFont), ZeroHeight(FontOf(designed, designed.pixelSize)));
    }

    for (const TControlPeer* control : form.controls) {
        QWidget& widget = *control->widget;
        if (control->layout.ownFont)
            widget.setFont(FontOf(control->layout.font, ControlFontPixelSize(control->layout, scale, windowPixelSize)));
        // A label that sizes itself takes the size of its text in its font.
        // Only it is measured: measuring text makes Qt find and open the
        // font's face, which for the buttons' own font cost the start some
        // milliseconds before the window was mapped; drawing opens it later.
        const QSize text = control->layout.autoSize ? widget.sizeHint() : QSize();
        const TBounds b = PlacedBounds(control->layout, scale, text.width(), text.height());
        widget.setGeometry(b.left, b.top, b.width, b.height);
    }
    window.resize(scale.Apply(form.layout.clientWidth), scale.Apply(form.layout.clientHeight));
}

// A coordinate of a place on the screen, given in the screen's own pixels,
// in Qt's: where Qt scales the desktop (a device pixel ratio above 1, as on a
// 144-pixel-per-inch X11 screen), its coordinates are the larger, scaled
// pixels, and a window moved to (388, 264) in them would land at (582, 396).
// Qt rounds the scaled coordinate back to the screen's pixels (half up); the
// one taken is the one that lands nearest, exactly where the ratio allows it.
//
// A tie goes to the lower one. At 1.5, 388 lies between 258, which lands at
// 387, and 259, which lands at 388.5 and so at 389: the corner goes to 387.
// Up or left of the layout's place, the window never reaches a pixel further
// toward the screen's right or bottom edge than the layout puts it, which is
// what keeping the corner in the screen's pixels is for; and the rule stays
// the floor of the exact quotient wherever neither lands nearer.
int InScaledPixels(int screenPixels, qreal ratio) {
    const int below = static_cast<int>(std::floor(screenPixels / ratio));
    const auto missBy = [&](int scaled) { return std::abs(qRound(scaled * ratio) - screenPixels); };
    return missBy(below + 1) < missBy(below) ? below + 1 : below;
}

// The outer corner, at every start: a place on the screen, which the layout
// scaling rule never moves.
void PlaceCorner(QWidget& window, const TFormLayout& layout) {
    const qreal ratio = window.screen() ? window.screen()->devicePixelRatio() : 1.0;
    window.move(InScaledPixels(layout.left, ratio), InScaledPixels(layout.top, ratio));
}

// One fixed size; a title bar with the system menu, minimize and close, but
// no maximize.
void ApplyBorder(QWidget& window) {
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    window.setFixedSize(window.size());
}

}  // namespace

namespace qt {

void TFormWidget::FollowPalette() {
    // Our own palette change comes back as a PaletteChange; ignore it.
    followingPalette_ = true;
    QPalette own;  // sets the one role; the others stay inherited
    own.setColor(QPalette::Window, GradientInactiveCaption(QApplication::palette(this)));
    setPalette(own);
    followingPalette_ = false;
}

void TFormWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    const bool schemeChanged =
        event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange;
    if (schemeChanged && !followingPalette_) FollowPalette();
}

}  // namespace qt

void TPeerDeleter::operator()(TFormPeer* peer) const noexcept {
    delete peer->widget.data();
    delete peer;
}

void TPeerDeleter::operator()(TControlPeer* peer) const noexcept {
    delete peer->widget.data();
    delete peer;
}

TPeerPtr<TFormPeer> NewFormPeer(TForm& form, const TFormLayout& layout) {
    TPeerPtr<TFormPeer> peer(new TFormPeer(form, layout));
    peer->widget = new qt::TFormWidget(form);
    QWidget& window = *peer->widget;
    window.setObjectName(Text(layout.name));
    window.resize(layout.clientWidth, layout.clientHeight);
    window.setWindowTitle(Text(layout.caption));
    if (!layout.icon.empty()) window.setWindowIcon(IconOf(layout.icon));
    return peer;
}

TPeerPtr<TControlPeer> NewControlPeer(TFormPeer& form, TControl& control, const TControlLayout& layout) {
    TPeerPtr<TControlPeer> peer(new TControlPeer(control, layout));
    QWidget* widget = NewWidget(layout, form.widget);
    peer->widget = widget;
    widget->setObjectName(Text(layout.name));
    const TBounds& b = layout.bounds;
    widget->setGeometry(b.left, b.top, b.width, b.height);
    if (layout.handCursor) widget->setCursor(QCursor(Qt::PointingHandCursor));
    if (auto* button = qobject_cast<QPushButton*>(widget))
        QObject::connect(button, &QPushButton::clicked, button,
                         [&owner = form.form, &control] { owner.Clicked(control); });
    form.controls.push_back(peer.get());
    return peer;
}

void CompleteForm(TFormPeer& form) {
    // A label names the control it is the buddy of for a screen reader; its
    // text has no "&", so it gives no accelerator.
    for (const TControlPeer* control : form.controls)
        if (!control->layout.buddy.empty())
            if (auto* label = qobject_cast<QLabel*>(control->widget.data()))
                label->setBuddy(ControlWidget(form, control->layout.buddy));
    const auto& tabOrder = form.layout.tabOrder;
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(ControlWidget(form, tabOrder[i - 1]), ControlWidget(form, tabOrder[i]));

    ApplyFontsAndScale(form);
    ApplyBorder(*form.widget);
    form.widget->FollowPalette();
    PlaceCorner(*form.widget, form.layout);
}

// The keyboard starts on the layout's first tab step, at every show, as on
// Win32. Qt would not put it there itself: a window gives the focus first to
// the control where its ring of tab stops comes in, which is the one made
// first, and setTabOrder leaves that place alone (it takes a pair as already
// in order when the ring leads from one to the other round past the
// window). Given before the window is shown, the focus is the window's to
// hand on as it becomes active.
void ShowForm(TFormPeer& form) {
    if (!form.layout.tabOrder.empty())
        if (QWidget* first = ControlWidget(form, form.layout.tabOrder.front())) first->setFocus();
    form.widget->show();
}

bool FormVisible(const TFormPeer& form) { return form.widget && form.widget->isVisible(); }

}  // namespace tarvilon::toolkit
