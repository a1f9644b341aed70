// The window icon a layout names, on Qt: read in the format the name ends
// with, or, where that does not read, the way Qt reads any image (by its
// contents), so a name whose ending is missing or wrong still gives the icon.

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <string>

#include "tests/support/gui_test_main.h"
#include "toolkit/form.h"
#include "toolkit/qt/peers.h"

namespace {

using tarvilon::toolkit::TFormLayout;

// A window with no controls and the one icon.
class TIconForm : public tarvilon::toolkit::TForm {
public:
    explicit TIconForm(const TFormLayout& layout) : TForm(layout) {}
};

QImage Argb(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

}  // namespace

class FormIconTest : public QObject {
    Q_OBJECT

private slots:
    void theWindowShowsTheImageItsLayoutNames_data();
    void theWindowShowsTheImageItsLayoutNames();
};

void FormIconTest::theWindowShowsTheImageItsLayoutNames_data() {
    QTest::addColumn<QString>("name");  // in a fresh folder, the program's icon copied to it; or a resource
    QTest::addColumn<bool>("hasIcon");

    QTest::newRow("a resource named by its format") << ":/tarvilon.png" << true;
    QTest::newRow("a file named by its format") << "icon.png" << true;
    QTest::newRow("a file without an ending") << "icon" << true;
    QTest::newRow("a file whose ending names another format") << "icon.bmp" << true;
    QTest::newRow("no such file") << "missing.png" << false;
}

void FormIconTest::theWindowShowsTheImageItsLayoutNames() {
    QFETCH(QString, name);
    QFETCH(bool, hasIcon);
    const QImage designed(QStringLiteral(":/tarvilon.png"));
    QVERIFY(!designed.isNull());

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QString path = name;
    if (!name.startsWith(u':')) {
        path = folder.filePath(name);
        if (name != QLatin1String("missing.png")) QVERIFY(QFile::copy(QStringLiteral(":/tarvilon.png"), path));
    }
    const std::string icon = path.toStdString();
    const TFormLayout layout{"TIconForm", "IconForm", "icon", icon, 0, 0, 100, 50, {}, {}, {}, {}};
    const TIconForm form(layout);

    // Without an image Qt keeps an icon of no size, which shows nothing.
    const QIcon shown = tarvilon::toolkit::qt::WidgetOf(form)->windowIcon();
    QCOMPARE(!shown.availableSizes().isEmpty(), hasIcon);
    if (hasIcon) QCOMPARE(Argb(shown.pixmap(designed.size()).toImage()), Argb(designed));
}

TARVILON_GUI_TEST_MAIN(FormIconTest)
#include "form_icon_test.moc"
