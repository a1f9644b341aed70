// The file-open dialog object, driving Qt's real file dialog.

#include "toolkit/open_dialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QVersionNumber>
#include <QWidget>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

#include <memory>

#include "tests/support/gui_test_main.h"
#include "tests/support/layout_form.h"
#include "tests/support/modal_script.h"
#include "toolkit/qt/dialog_placement.h"
#include "toolkit/qt/peers.h"

using tarvilon::test::In;
using tarvilon::test::ModalScript;
using tarvilon::toolkit::TOpenDialog;
using tarvilon::toolkit::qt::WidgetOf;

namespace {

// Replaces the name field's text by typing, then presses Enter, as a user does.
void TypeNameAndPressEnter(QFileDialog& dialog, const QString& name) {
    // The lookup goes by the object name Qt gives the field in its own dialog, so it finds nothing
    // in a native one. A failed QVERIFY returns from this helper only, and the calling step goes
    // on.
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(edit);
    // The field may open with a path already in it; without clearing it first, the typed name
    // could be joined to the old text.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, name);
    QTest::keyClick(edit, Qt::Key_Return);
}

void ClickCancel(QFileDialog& dialog) {
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QVERIFY(buttons);
    QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
}

// QVERIFY expands to a bare return and cannot stand in a function that returns a value, so a
// missing field comes back as a marker text and shows up in the caller's comparison.
QString NameField(QFileDialog& dialog) {
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    return edit ? edit->text() : QStringLiteral("<no fileNameEdit>");
}

}  // namespace

// Qt Test calls init() and cleanup() around each test function and each data row, so every run has
// a fresh folder and owner. The current directory belongs to the whole process and is restored by
// hand. Execute() blocks while the dialog is open, so each test sets up its ModalScript beforehand
// and checks the results afterwards.
class OpenDialogTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void okStoresTheFullPathAndMakesItsFolderCurrent_data();
    void okStoresTheFullPathAndMakesItsFolderCurrent();
    void aRelativeNameIsTakenInTheFolderShown();
    void aNameInAMissingFolderIsAcceptedAndTheDirectoryStays();
    void cancelKeepsTheNameAndTheDirectory();
    void opensWithTheLastChosenPathFilledIn();
    void hasTheProgramsSettingsAndPlace();
    void aNameThatIsNotUtf8IsNotListed();

private:
    // Gives the full path of a name in the test folder without asking whether it exists, so it
    // serves for missing files too. Usable only between init() and cleanup(), while folder_ is
    // set.
    QString Path(const QString& name) const { return QDir(folder_->path()).filePath(name); }

    // Deletes the folder and what is in it when reset.
    std::unique_ptr<QTemporaryDir> folder_;
    // Parent of the dialogs under test, which are locals of the test functions and so are gone
    // before cleanup() resets it.
    std::unique_ptr<tarvilon::test::TLayoutForm> owner_;
    // The current directory before the test, since an accepted dialog may change it.
    QString startDirectory_;
};

void OpenDialogTest::init() {
    startDirectory_ = QDir::currentPath();
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    QDir(folder_->path()).mkdir(QStringLiteral("sub"));
    QFile existing(Path(QStringLiteral("sub/plain.txt")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    owner_ = std::make_unique<tarvilon::test::TLayoutForm>();
    owner_->Show();
    QVERIFY(QTest::qWaitForWindowExposed(WidgetOf(*owner_)));
}

// The order matters: the process leaves the test folder before it is deleted, or it would stand in
// a directory that no longer exists and the next init() would record no usable start directory.
void OpenDialogTest::cleanup() {
    owner_.reset();
    QDir::setCurrent(startDirectory_);
    folder_.reset();
    // Retries while running the event loop, which gives widgets deleted later their chance to go.
    // Hidden top-level widgets count too.
    QTRY_COMPARE(QApplication::topLevelWidgets().size(), 0);  // no dialog left behind
}

void OpenDialogTest::okStoresTheFullPathAndMakesItsFolderCurrent_data() {
    QTest::addColumn<QString>("typed");  // $ stands for the test folder
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("folder");

    QTest::newRow("existing file, full path") << "$/sub/plain.txt"
                                              << "sub/plain.txt"
                                              << "sub";
    QTest::newRow("missing file, full path") << "$/sub/new.txt"
                                             << "sub/new.txt"
                                             << "sub";
    // The filter is *.txt, yet the name must come back as "notes", not "notes.txt".
    QTest::newRow("name without the filter's suffix") << "$/sub/notes"
                                                      << "sub/notes"
                                                      << "sub";
}

void OpenDialogTest::okStoresTheFullPathAndMakesItsFolderCurrent() {
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    QFETCH(QString, folder);
    // The rows are built before init() makes the folder, whose name is random, so the path is
    // filled in here: "$/sub/new.txt" becomes the folder's path followed by "/sub/new.txt".
    typed.replace(QStringLiteral("$"), folder_->path());

    TOpenDialog dialog(*owner_, "OpenDialog1");
    ModalScript script({In<QFileDialog>([&](QFileDialog& d) { TypeNameAndPressEnter(d, typed); })});
    QVERIFY(dialog.Execute());

    QCOMPARE(QString::fromStdString(dialog.FileName()), Path(chosen));
    // The temporary folder may be reached through a symbolic link while the system reports the
    // real path, so both sides are resolved before comparing.
    QCOMPARE(QDir::current().canonicalPath(), QDir(Path(folder)).canonicalPath());
}

void OpenDialogTest::aRelativeNameIsTakenInTheFolderShown() {
    QString shownFolder;
    TOpenDialog dialog(*owner_, "OpenDialog1");
    ModalScript script({In<QFileDialog>([&](QFileDialog& d) {
        // Only the dialog moves to "sub"; the process stays in its start directory. A name
        // resolved against the current directory would therefore give a different path from the
        // one expected.
        d.setDirectory(Path(QStringLiteral("sub")));
        shownFolder = d.directory().absolutePath();
        TypeNameAndPressEnter(d, QStringLiteral("other.txt"));
    })});
    QVERIFY(dialog.Execute());

    QCOMPARE(shownFolder, Path(QStringLiteral("sub")));
    QCOMPARE(QString::fromStdString(dialog.FileName()), Path(QStringLiteral("sub/other.txt")));
    QCOMPARE(QDir::current().canonicalPath(), QDir(shownFolder).canonicalPath());
}

void OpenDialogTest::aNameInAMissingFolderIsAcceptedAndTheDirectoryStays() {
    // Starts from a known directory, so that staying there can be checked: "gone" is never created
    // and cannot become current.
    QVERIFY(QDir::setCurrent(folder_->path()));
    const QString missing = Path(QStringLiteral("gone/new.txt"));

    TOpenDialog dialog(*owner_, "OpenDialog1");
    ModalScript script({In<QFileDialog>([&](QFileDialog& d) { TypeNameAndPressEnter(d, missing); })});
    QVERIFY(dialog.Execute());

    QCOMPARE(QString::fromStdString(dialog.FileName()), missing);
    QCOMPARE(QDir::current().canonicalPath(), QDir(folder_->path()).canonicalPath());
}

void OpenDialogTest::cancelKeepsTheNameAndTheDirectory() {
    const QString before = Path(QStringLiteral("sub/plain.txt"));
    QVERIFY(QDir::setCurrent(folder_->path()));

    TOpenDialog dialog(*owner_, "OpenDialog1");
    dialog.SetFileName(before.toStdString());
    ModalScript script({In<QFileDialog>([&](QFileDialog& d) {
        // Typing another name and navigating elsewhere must not count.
        auto* edit = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(edit);
        QTest::keyClicks(edit, QStringLiteral("x"));
        // The root differs from both the current directory and the stored name's folder, so taking
        // over the navigation would fail one of the checks below.
        d.setDirectory(QDir::rootPath());
        ClickCancel(d);
    })});
    QVERIFY(!dialog.Execute());

    QCOMPARE(QString::fromStdString(dialog.FileName()), before);
    QCOMPARE(QDir::current().canonicalPath(), QDir(folder_->path()).canonicalPath());
}

void OpenDialogTest::opensWithTheLastChosenPathFilledIn() {
    const QString chosen = Path(QStringLiteral("sub/plain.txt"));
    // One object serves both runs, as the path chosen in the first is what the second must show.
    TOpenDialog dialog(*owner_, "OpenDialog1");
    {
        ModalScript script({In<QFileDialog>([&](QFileDialog& d) { TypeNameAndPressEnter(d, chosen); })});
        QVERIFY(dialog.Execute());
    }
    // The first run made "sub" current. Moving away proves that the folder shown next comes from
    // the stored path.
    QVERIFY(QDir::setCurrent(startDirectory_));  // the dialog must not rely on it

    QString shownName;
    QString shownFolder;
    ModalScript script({In<QFileDialog>([&](QFileDialog& d) {
        shownName = NameField(d);
        shownFolder = d.directory().absolutePath();
        QTest::keyClick(d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")), Qt::Key_Return);
    })});
    QVERIFY(dialog.Execute());  // OK with the name as filled in

    QCOMPARE(shownFolder, Path(QStringLiteral("sub")));
    QCOMPARE(shownName, chosen);  // the full path, in its folder
    QCOMPARE(QString::fromStdString(dialog.FileName()), chosen);
}

void OpenDialogTest::hasTheProgramsSettingsAndPlace() {
    TOpenDialog dialog(*owner_, "OpenDialog1");
    QStringList filters;
    // The starting values here and below differ from those expected, so a step that never ran
    // cannot pass the checks.
    QFileDialog::FileMode mode = QFileDialog::Directory;
    QString suffix = QStringLiteral("unset");
    bool native = true;
    bool grip = false;
    Qt::WindowModality modality = Qt::NonModal;
    QWidget* parent = nullptr;
    QPoint place;
    QSize size;
    ModalScript script({In<QFileDialog>([&](QFileDialog& d) {
        filters = d.nameFilters();
        mode = d.fileMode();
        suffix = d.defaultSuffix();
        native = !d.testOption(QFileDialog::DontUseNativeDialog);
        grip = d.isSizeGripEnabled();
        modality = d.windowModality();
        parent = d.parentWidget();
        place = d.pos();
        // The size includes the window's frame, as pos() does, so the place can be recomputed from
        // it below.
        size = d.frameGeometry().size();
        ClickCancel(d);
    })});
    QVERIFY(!dialog.Execute());

    QCOMPARE(filters, QStringList{QStringLiteral("*.txt (*.txt)")});
    QCOMPARE(mode, QFileDialog::AnyFile);
    // With no default suffix Qt adds nothing to a typed name, in line with the "notes" row above.
    QCOMPARE(suffix, QString());
    QVERIFY(!native);
    QVERIFY(grip);
    QCOMPARE(modality, Qt::ApplicationModal);
    QCOMPARE(parent, WidgetOf(*owner_));
    QCOMPARE(place, tarvilon::toolkit::qt::DialogTopLeft(WidgetOf(*owner_)->screen()->availableGeometry(), size));
}

// Qt takes names as UTF-8: a file named by an older system in Windows-1251
// ("\xF2\xE5\xEA\xF1\xF2.txt", "текст.txt") is left out of the dialog's
// list, and no text typed in the field can name it. Qt 6.8 (Debian 13)
// also stops reading the folder at such a name: what the system lists after
// it is left out too. The README sends such files to the command line, or
// to convmv. Pinned so that a Qt that lists them shows up here.
void OpenDialogTest::aNameThatIsNotUtf8IsNotListed() {
    const QByteArray folder = QFile::encodeName(folder_->path());
    for (const QByteArray& name : {QByteArray("plain.txt"), QByteArray("\xF2\xE5\xEA\xF1\xF2.txt")}) {
        // Goes straight to the system because QFile cannot express the second name. O_EXCL makes
        // the call fail if the file is already there.
        const int fd = ::open((folder + "/" + name).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
    }
    const QStringList readable{QStringLiteral("sub"), QStringLiteral("plain.txt")};
    TOpenDialog dialog(*owner_, "OpenDialog1");
    // The stored name makes the dialog open in the test folder, whose list is then read.
    dialog.SetFileName(Path(QStringLiteral("plain.txt")).toStdString());
    QStringList listed;
    ModalScript script({In<QFileDialog>([&](QFileDialog& d) {
        auto* view = d.findChild<QListView*>(QStringLiteral("listView"));
        QVERIFY(view);
        // The folder is read in the background, slowly in a sanitizer build
        // on a busy machine; where Qt stops at the name, the list stays
        // short, and the wait ends without it.
        const int patience = QLibraryInfo::version() < QVersionNumber(6, 8) ? 20000 : 3000;
        // Waiting runs the event loop, so the rows can arrive. Running out of time is no failure
        // in itself; the checks after Execute() decide.
        [[maybe_unused]] const bool whole =
            QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) == readable.size(); }, patience);
        // The model is a tree of the file system, so rows are counted and read under the view's
        // root, the folder shown.
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
            listed << view->model()->index(row, 0, view->rootIndex()).data().toString();
        ClickCancel(d);
    })});
    QVERIFY(!dialog.Execute());
    // Qt cannot remove what it cannot name either.
    ::unlink((folder + "/\xF2\xE5\xEA\xF1\xF2.txt").constData());
    // Holds for any Qt version: a list cut short passes, even an empty one, but a name outside the
    // two readable ones does not.
    for (const QString& name : listed) QVERIFY2(readable.contains(name), qPrintable(name));
    if (QLibraryInfo::version() < QVersionNumber(6, 8)) {
        listed.sort();
        QStringList expected = readable;
        expected.sort();
        QCOMPARE(listed, expected);  // in whatever order the view has them yet
    }
}

// The class with Q_OBJECT is defined in this source file, so moc's output has to be included after
// it.
TARVILON_GUI_TEST_MAIN(OpenDialogTest)
#include "open_dialog_test.moc"
