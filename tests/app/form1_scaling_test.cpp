// The main window on a 120-pixel-per-inch screen (ctest runs this with Qt's
// own scaling off and QT_FONT_DPI=120, so the resolution reaches the layout
// rule): the window font grows with the resolution, and the whole layout by
// the ratio of its text height to the height it has at the designed size.

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "app/Unit1.h"
#include "tests/support/gui_test_main.h"
#include "toolkit/layout_scale.h"
#include "toolkit/qt/peers.h"

using tarvilon::toolkit::TBounds;
using tarvilon::toolkit::TLayoutScale;
using tarvilon::toolkit::qt::WidgetOf;

namespace {

QRect Rect(const TBounds& b) { return {b.left, b.top, b.width, b.height}; }

}  // namespace

class Form1ScalingTest : public QObject {
    Q_OBJECT

private slots:
    void layoutGrowsWithTheTextHeight();
};

void Form1ScalingTest::layoutGrowsWithTheTextHeight() {
    TForm1 form1;
    const QWidget& form = *WidgetOf(form1);
    QCOMPARE(form.logicalDpiY(), 120);

    QFont windowFont(QStringLiteral("MS Sans Serif"));
    windowFont.setPixelSize(11);
    const int designedHeight = QFontMetrics(windowFont).height();
    windowFont.setPixelSize(14);  // 11 * 120 / 96, rounded
    const TLayoutScale scale(QFontMetrics(windowFont).height(), designedHeight);
    QVERIFY2(scale.Changes(), "the window font's text height should grow at 120 ppi");

    QCOMPARE(form.font().pixelSize(), 14);
    QCOMPARE(WidgetOf<QLineEdit>(*form1.Edit1)->font().pixelSize(), 14);  // the window font
    QCOMPARE(form.size(), QSize(scale.Apply(313), scale.Apply(91)));
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QCOMPARE(form.pos(), QPoint(388, 264));  // a place on the screen, not in the layout

    QCOMPARE(WidgetOf<QFrame>(*form1.Bevel1)->geometry(), Rect(scale.Apply(TBounds{8, 8, 297, 49})));
    QCOMPARE(WidgetOf<QPushButton>(*form1.Button1)->geometry(), Rect(scale.Apply(TBounds{16, 16, 137, 33})));
    QCOMPARE(WidgetOf<QPushButton>(*form1.Button2)->geometry(), Rect(scale.Apply(TBounds{160, 16, 137, 33})));
    QCOMPARE(WidgetOf<QLineEdit>(*form1.Edit1)->geometry(), Rect(scale.Apply(TBounds{264, 64, 41, 21})));
    QCOMPARE(WidgetOf<QPushButton>(*form1.Button1)->font().pixelSize(), scale.Apply(19));
    QCOMPARE(WidgetOf<QPushButton>(*form1.Button2)->font().pixelSize(), scale.Apply(19));
    QCOMPARE(WidgetOf<QLabel>(*form1.Label3)->font().pixelSize(), scale.Apply(16));
    const QLabel& label = *WidgetOf<QLabel>(*form1.Label3);
    QCOMPARE(label.pos(), QPoint(scale.Apply(8), scale.Apply(64)));
    QCOMPARE(label.size(), label.sizeHint());  // sized to its scaled text
}

TARVILON_GUI_TEST_MAIN(Form1ScalingTest)
#include "form1_scaling_test.moc"
