// The main window on a desktop that Qt scales: ctest runs this with
// QT_SCALE_FACTOR=2 (as a 192-pixel-per-inch screen gives), with
// QT_SCALE_FACTOR=1.5, and on a screen whose own device pixel ratio is 1.5
// (as a 144-pixel-per-inch one gives). Qt draws the whole layout that much
// larger, and the outer corner is still at (388, 264) in the screen's own
// pixels, not that much further out, where a small screen would cut the
// window off: exactly where the ratio allows it, else one pixel up or left.

#include <QScreen>
#include <QtTest>

#include <algorithm>
#include <iterator>

#include "app/Unit1.h"
#include "tests/support/gui_test_main.h"
#include "toolkit/qt/peers.h"

using tarvilon::toolkit::qt::WidgetOf;

namespace {

// Where the window comes to stand, in Qt's scaled pixels and in the
// screen's own, which Qt gets from its own by multiplying and rounding half
// up, as QPoint and QSize times a factor round.
struct ScaledPlace {
    qreal ratio;
    QPoint cornerInQtPixels;
    QPoint cornerOnScreen;
    QSize clientOnScreen;  // the client area, as Qt scales it
};

const ScaledPlace kPlaces[] = {
    // 388 and 264 are whole in Qt's pixels.
    {2.0, {194, 132}, {388, 264}, {626, 182}},
    // 264 is 176 whole. 388 is not: it lies between 258, which lands at 387,
    // and 259, which lands at 388.5 and so at 389. Of the two, each a pixel
    // off, the corner takes the one up or left of the layout's place.
    {1.5, {258, 176}, {387, 264}, {470, 137}},
};

}  // namespace

class Form1ScaledDesktopTest : public QObject {
    Q_OBJECT

private slots:
    void cornerIsAPlaceInTheScreensPixels();
};

void Form1ScaledDesktopTest::cornerIsAPlaceInTheScreensPixels() {
    TForm1 form1;
    form1.Show();
    QWidget& form = *WidgetOf(form1);
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const qreal ratio = form.screen()->devicePixelRatio();
    const auto place = std::find_if(std::begin(kPlaces), std::end(kPlaces),
                                    [ratio](const ScaledPlace& p) { return qFuzzyCompare(p.ratio, ratio); });
    QVERIFY2(place != std::end(kPlaces), qPrintable(QStringLiteral("no place known at the ratio %1").arg(ratio)));
    QCOMPARE(form.pos(), place->cornerInQtPixels);
    QCOMPARE(form.pos() * ratio, place->cornerOnScreen);
    QCOMPARE(form.size() * ratio, place->clientOnScreen);
}

TARVILON_GUI_TEST_MAIN(Form1ScaledDesktopTest)
#include "form1_scaled_desktop_test.moc"
