// The main window on a desktop that Qt scales (ctest runs this with
// QT_SCALE_FACTOR=2, as a 192-pixel-per-inch screen gives): Qt draws the
// whole layout twice as large, and the outer corner is still at (388, 264)
// in the screen's own pixels, not twice as far out, where a small screen
// would cut the window off.

#include <QScreen>
#include <QtTest>

#include "app/Unit1.h"
#include "tests/support/gui_test_main.h"
#include "toolkit/qt/peers.h"

using tarvilon::toolkit::qt::WidgetOf;

class Form1ScaledDesktopTest : public QObject {
    Q_OBJECT

private slots:
    void cornerIsAPlaceInTheScreensPixels();
};

void Form1ScaledDesktopTest::cornerIsAPlaceInTheScreensPixels() {
    TForm1 form1;
    const QWidget& form = *WidgetOf(form1);
    const qreal ratio = form.screen()->devicePixelRatio();
    QCOMPARE(ratio, 2.0);
    QCOMPARE(form.pos() * ratio, QPoint(388, 264));
    QCOMPARE(form.size() * ratio, QSize(626, 182));  // the client area, as Qt scales it
}

TARVILON_GUI_TEST_MAIN(Form1ScaledDesktopTest)
#include "form1_scaled_desktop_test.moc"
