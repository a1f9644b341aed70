// The legacy caption's encoding: the bytes Xlib writes for a Latin or
// Cyrillic text in a UTF-8 locale, in any locale; UTF-8 segments for the rest.

#include "toolkit/qt/xcb/compound_text.h"

#include <QTest>

using tarvilon::toolkit::qt::CompoundText;

class CompoundTextTest : public QObject {
    Q_OBJECT

private slots:
    void isWhatXlibWritesInAUtf8Locale_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ASCII") << QStringLiteral("tarvilon") << QByteArray("tarvilon");
        QTest::newRow("the caption") << QStringLiteral("тарвилон")
                                     << QByteArray("\x1b-L\xe2\xd0\xe0\xd2\xd8\xdb\xde\xdd");
        QTest::newRow("Ё and ё, mixed with ASCII") << QStringLiteral("Ёж 1 ё") << QByteArray("\x1b-L\xa1\xd6 1 \xf1");
        QTest::newRow("Latin-1 after Cyrillic") << QStringLiteral("я é") << QByteArray("\x1b-L\xef \x1b-A\xe9");
        QTest::newRow("beyond both, as UTF-8")
            << QStringLiteral("a\u2603b") << QByteArray("a\x1b%G\xe2\x98\x83\x1b%@b");
    }
    void isWhatXlibWritesInAUtf8Locale() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(CompoundText(text), bytes);
    }
};

QTEST_MAIN(CompoundTextTest)
#include "compound_text_test.moc"
