// Where the run's settings go: a private folder in the temporary folder, never
// one made at the root of the file system when $TMPDIR is unusable, and gone
// with the object.

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <memory>

#include "toolkit/qt/run_only_settings.h"

using tarvilon::toolkit::qt::RunOnlySettings;

class RunOnlySettingsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { qunsetenv("TMPDIR"); }

    void theFolderIsInAUsableTemporaryFolder_data() {
        QTest::addColumn<QString>("tmpdir");  // "" unset; "scratch" a folder of the test's
        QTest::addColumn<bool>("inScratch");  // else in /tmp
        QTest::newRow("TMPDIR a folder") << "scratch" << true;
        QTest::newRow("TMPDIR unset") << "" << false;
        QTest::newRow("TMPDIR missing") << "/nonexistent-tarvilon-folder" << false;
        QTest::newRow("TMPDIR a file") << "/dev/null" << false;
        QTest::newRow("TMPDIR relative and missing") << "no-such-folder" << false;
    }
    void theFolderIsInAUsableTemporaryFolder() {
        QFETCH(QString, tmpdir);
        QFETCH(bool, inScratch);
        QTemporaryDir scratch(QStringLiteral("/tmp/tarvilon-settings-test-XXXXXX"));
        QVERIFY(scratch.isValid());
        if (tmpdir == "scratch") tmpdir = scratch.path();
        if (!tmpdir.isEmpty()) qputenv("TMPDIR", tmpdir.toLocal8Bit());

        QString folder;
        {
            RunOnlySettings settings;
            folder = QFileInfo(QSettings(QSettings::IniFormat, QSettings::UserScope, "QtProject").fileName()).path();
            QVERIFY2(QFileInfo(folder).isDir(), qPrintable(folder));
            const QString expectedParent =
                inScratch ? QFileInfo(scratch.path()).canonicalFilePath() : QStringLiteral("/tmp");
            QCOMPARE(QFileInfo(folder).canonicalPath(), expectedParent);
            QVERIFY2(QFileInfo(folder).fileName().startsWith("tarvilon-run-"), qPrintable(folder));
        }
        QVERIFY2(!QFileInfo::exists(folder), qPrintable(folder + " stayed"));
        QVERIFY(QDir("/").entryList({"tarvilon-run-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
    }
};

QTEST_MAIN(RunOnlySettingsTest)
#include "run_only_settings_test.moc"
