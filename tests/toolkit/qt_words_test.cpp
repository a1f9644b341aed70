// Qt's own words follow the user's language: the file dialog ("Look in:",
// "File name:", "Open", "Cancel") speaks Russian in a Russian locale and
// English in C.UTF-8, while the program's own words (the information
// message's "Yes", the error box's caption and text) are the same in both. Run once per locale (CMakeLists.txt), the
// language expected named by TARVILON_EXPECTED_LANGUAGE.

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <memory>

#include "tests/support/gui_test_main.h"
#include "tests/support/layout_form.h"
#include "tests/support/modal_script.h"
#include "toolkit/application.h"
#include "toolkit/messages.h"
#include "toolkit/open_dialog.h"
#include "toolkit/qt/peers.h"

using tarvilon::test::In;
using tarvilon::test::ModalScript;

namespace {

bool Russian() { return qgetenv("TARVILON_EXPECTED_LANGUAGE") == "ru"; }

// A widget's text as shown, its accelerator's "&" left out.
QString Shown(QString text) { return text.remove(QLatin1Char('&')); }

bool HasCyrillic(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x0400 && c.unicode() <= 0x04FF; });
}

// The words of the file dialog a user reads first.
struct DialogWords {
    QString lookIn, fileName, fileType, open, cancel;
};

DialogWords WordsOf(QFileDialog& dialog) {
    const auto label = [&](const char* name) {
        auto* widget = dialog.findChild<QLabel*>(QLatin1String(name));
        return widget ? Shown(widget->text()) : QStringLiteral("<no %1>").arg(QLatin1String(name));
    };
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    const auto button = [&](QDialogButtonBox::StandardButton which) {
        QPushButton* b = buttons ? buttons->button(which) : nullptr;
        return b ? Shown(b->text()) : QStringLiteral("<no button>");
    };
    return {label("lookInLabel"), label("fileNameLabel"), label("fileTypeLabel"), button(QDialogButtonBox::Open),
            button(QDialogButtonBox::Cancel)};
}

}  // namespace

class QtWordsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void theFileDialogSpeaksTheUsersLanguage();
    void theProgramsOwnWordsStayAsTheyAre();
};

void QtWordsTest::initTestCase() {
    if (Russian() && !QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_ru.qm"))
        QSKIP("Qt's Russian translation is not installed (the package qt6-translations-l10n)");
}

void QtWordsTest::theFileDialogSpeaksTheUsersLanguage() {
    tarvilon::test::TLayoutForm owner;
    owner.Show();
    tarvilon::toolkit::TOpenDialog dialog(owner, "OpenDialog1");
    DialogWords words;
    ModalScript script({In<QFileDialog>([&](QFileDialog& d) {
        words = WordsOf(d);
        d.reject();
    })});
    QVERIFY(!dialog.Execute());
    const QStringList all{words.lookIn, words.fileName, words.fileType, words.open, words.cancel};
    if (Russian()) {
        for (const QString& text : all) QVERIFY2(HasCyrillic(text), qPrintable(text));
        // Not a word left in English.
        QVERIFY(!all.contains(QStringLiteral("Open")) && !all.contains(QStringLiteral("Cancel")));
    } else {
        QCOMPARE(all,
                 (QStringList{QStringLiteral("Look in:"), QStringLiteral("File name:"),
                              QStringLiteral("Files of type:"), QStringLiteral("Open"), QStringLiteral("Cancel")}));
    }
}

void QtWordsTest::theProgramsOwnWordsStayAsTheyAre() {
    QString yes, caption, text, ok;
    {
        ModalScript script({[&](QWidget& window) {
            for (auto* button : window.findChildren<QPushButton*>()) yes = button->text();
            window.close();
        }});
        tarvilon::toolkit::ShowInformationMessage("\xd1\x84\xd0\xb0\xd0\xb9\xd0\xbb");
    }
    {
        ModalScript script({In<QMessageBox>([&](QMessageBox& box) {
            caption = box.windowTitle();
            text = box.text();
            ok = Shown(box.button(QMessageBox::Ok)->text());
            box.accept();
        })});
        tarvilon::toolkit::TApplication::Instance().ShowException("File not found");
    }
    QCOMPARE(yes, QStringLiteral("&Yes"));
    QCOMPARE(caption, QStringLiteral("tarvilon"));
    QCOMPARE(text, QStringLiteral("File not found."));
    // Qt's Russian keeps the Latin "OK", as Windows' does.
    QCOMPARE(ok, QStringLiteral("OK"));
}

TARVILON_GUI_TEST_MAIN(QtWordsTest)
#include "qt_words_test.moc"
