// The encrypt and decrypt commands end to end: the real window, the real file
// dialog and message boxes driven by events, real files in a fresh folder.

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "app/Unit1.h"
#include "engine/substitution_maps.h"
#include "fault_injecting_os_calls.h"
#include "runtime/system/os_calls.h"
#include "tests/support/gui_test_main.h"
#include "tests/support/modal_script.h"
#include "tests/support/posix/descriptor_folders.h"
#include "toolkit/qt/peers.h"

using tarvilon::test::Cancel;
using tarvilon::test::Choose;
using tarvilon::test::ClickOk;
using tarvilon::test::ModalScript;
using tarvilon::test::PressEnter;

namespace {

const QString kEncrypted = QString::fromUtf8("шифровынный текст.txt");
const QString kDecrypted = QString::fromUtf8("дешифровынный текст.txt");
const QString kEncryptedOk = QString::fromUtf8("Information: шифрование выполненно успешно!");
const QString kDecryptedOk = QString::fromUtf8("Information: дешифрование выполненно успешно!");

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray Enciphered(const QByteArray& plain) {
    QByteArray out = plain;
    for (char& c : out) c = static_cast<char>(tarvilon::EncryptChar(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

class CommandsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aFirstClickWithTheDialogCancelledSaysNoFileWasChosen_data();
    void aFirstClickWithTheDialogCancelledSaysNoFileWasChosen();
    void aCancelledSecondEncryptionEncryptsTheFirstFileAgain();
    void anEmptyCountBeepsAndAsksForOne();
    void aCountOutOfRangeBeepsAndSaysSoInTheCommandsOwnWords_data();
    void aCountOutOfRangeBeepsAndSaysSoInTheCommandsOwnWords();
    void theCountTextIsConverted_data();
    void theCountTextIsConverted();
    void aChosenFileDeletedBeforeItIsOpenedIsNotFound();
    void encryptionAndDecryptionRoundTripBesideTheChosenFile();
    void theOutputIsCompleteOnDiskWhileTheSuccessMessageIsUp();
    void encryptingTheOutputFileItselfFailsAndKeepsIt();
    void aFullDeviceAsTheOutputShowsOnlyTheErrorBox();
    void aFailingStepShowsOnlyTheErrorBoxAndKeepsThePreviousOutput_data();
    void aFailingStepShowsOnlyTheErrorBoxAndKeepsThePreviousOutput();
    void aFullFileSystemShowsOnlyTheErrorBoxAndKeepsThePreviousOutput();
    void aMissingFolderIsAnInvalidFilenameAndAFolderIsDenied();
    void anOutputWithAnotherHardLinkKeepsIt();
    void anOutputNamedAsALinkToStandardOutputGoesThroughIt_data();
    void anOutputNamedAsALinkToStandardOutputGoesThroughIt();
    void theOutputGoesToTheFolderLastChosenInEitherDialog();

private:
    QString Path(const QString& name) const { return QDir(folder_->path()).filePath(name); }
    QStringList Run(tarvilon::toolkit::TButton* button, std::deque<tarvilon::test::ModalStep> steps) {
        ModalScript script(std::move(steps));
        // Returns when the command has ended.
        QTest::mouseClick(tarvilon::toolkit::qt::WidgetOf<QPushButton>(*button), Qt::LeftButton);
        return script.Log();
    }
    QStringList Encrypt(std::deque<tarvilon::test::ModalStep> steps) { return Run(form_->Button1, std::move(steps)); }
    QStringList Decrypt(std::deque<tarvilon::test::ModalStep> steps) { return Run(form_->Button2, std::move(steps)); }
    QStringList FilesIn(const QString& folder) const {
        return QDir(folder).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<TForm1> form_;
    QString startDirectory_;
};

void CommandsTest::init() {
    startDirectory_ = QDir::currentPath();
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    QVERIFY(QDir(folder_->path()).mkpath(QStringLiteral("a")));
    QVERIFY(QDir(folder_->path()).mkpath(QStringLiteral("b")));
    form_ = std::make_unique<TForm1>();
    Form1 = form_.get();
    form_->Show();
    QVERIFY(QTest::qWaitForWindowExposed(tarvilon::toolkit::qt::WidgetOf(*form_)));
}

void CommandsTest::cleanup() {
    form_.reset();
    QDir::setCurrent(startDirectory_);
    folder_.reset();
    QTRY_COMPARE(QApplication::topLevelWidgets().size(), 0);
}

void CommandsTest::aFirstClickWithTheDialogCancelledSaysNoFileWasChosen_data() {
    QTest::addColumn<bool>("encrypt");
    QTest::addColumn<QString>("message");
    QTest::newRow("encrypt") << true << QString::fromUtf8("Information: Файл не выбран !");
    QTest::newRow("decrypt") << false << QString::fromUtf8("Information: Файл (шифр.) не выбран !");
}

void CommandsTest::aFirstClickWithTheDialogCancelledSaysNoFileWasChosen() {
    QFETCH(bool, encrypt);
    QFETCH(QString, message);
    QDir::setCurrent(folder_->path());
    form_->Edit1->SetText("5");
    const QStringList log = Run(encrypt ? form_->Button1 : form_->Button2, {Cancel(), PressEnter()});
    QCOMPARE(log, (QStringList{"file dialog", message}));  // no beep
    QCOMPARE(FilesIn(folder_->path()), QStringList{});
}

void CommandsTest::aCancelledSecondEncryptionEncryptsTheFirstFileAgain() {
    const QString plain = Path(QStringLiteral("a/plain.txt"));
    WriteFile(plain, "\xE0\xE1\xE2");  // "абв"
    form_->Edit1->SetText("3");
    QCOMPARE(Encrypt({Choose(plain), PressEnter()}), (QStringList{"file dialog", "beep", kEncryptedOk}));
    QCOMPARE(ReadFile(Path("a/" + kEncrypted)), QByteArray("ABC"));

    WriteFile(plain, "\xE3\xE4\xE5\xE6");  // "где" and more: the file is read again
    form_->Edit1->SetText("4");
    QCOMPARE(Encrypt({Cancel(), PressEnter()}), (QStringList{"file dialog", "beep", kEncryptedOk}));
    QCOMPARE(ReadFile(Path("a/" + kEncrypted)), QByteArray("DEFG"));
}

void CommandsTest::anEmptyCountBeepsAndAsksForOne() {
    const QString plain = Path(QStringLiteral("a/plain.txt"));
    WriteFile(plain, "\xE0");
    QCOMPARE(Encrypt({Choose(plain), PressEnter()}),
             (QStringList{"file dialog", "beep", QString::fromUtf8("Information: Введите число шифруемых символов!")}));
    QCOMPARE(Decrypt({Choose(plain), PressEnter()}),
             (QStringList{"file dialog", "beep", QString::fromUtf8("Information: Введите число дешифруемых символов!")}));
    QCOMPARE(FilesIn(Path("a")), QStringList{"plain.txt"});
}

void CommandsTest::aCountOutOfRangeBeepsAndSaysSoInTheCommandsOwnWords_data() {
    QTest::addColumn<bool>("encrypt");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("message");
    const QString encrypting = QString::fromUtf8("Information: Число шифруемых символов должно быть от 1 до 127!");
    const QString decrypting = QString::fromUtf8("Information: Число дешифруемых символов должно быть от 1 до 127!");
    QTest::newRow("encrypt 0") << true << QStringLiteral("0") << encrypting;
    QTest::newRow("encrypt 200") << true << QStringLiteral("200") << encrypting;
    QTest::newRow("decrypt 0") << false << QStringLiteral("0") << decrypting;
    QTest::newRow("decrypt 200") << false << QStringLiteral("200") << decrypting;
}

void CommandsTest::aCountOutOfRangeBeepsAndSaysSoInTheCommandsOwnWords() {
    QFETCH(bool, encrypt);
    QFETCH(QString, count);
    QFETCH(QString, message);
    const QString plain = Path(QStringLiteral("a/plain.txt"));
    WriteFile(plain, "\xE0");
    form_->Edit1->SetText(count.toStdString());
    const QStringList log = encrypt ? Encrypt({Choose(plain), PressEnter()}) : Decrypt({Choose(plain), PressEnter()});
    QCOMPARE(log, (QStringList{"file dialog", "beep", message}));
    QCOMPARE(FilesIn(Path("a")), QStringList{"plain.txt"});
}

void CommandsTest::theCountTextIsConverted_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");  // characters written; 0: refused as a count; -1: not a number
    const struct {
        const char* text;
        int count;
    } rows[] = {
        {"12a", -1},        {"  5", 5},          {"5 ", -1},          {"   ", -1},
        {"$A", 10},         {"x0A", 10},         {"X0a", 10},         {"0x0A", 10},
        {"0XA", 10},        {"+7", 7},           {"- 7", -1},         {"-200", 56},
        {"127", 127},       {"300", 44},         {"0", 0},            {"200", 0},
        {"256", 0},         {"-1", 0},           {"2147483647", 0},   {"2147483648", -1},
        {"-2147483648", 0}, {"-2147483649", -1}, {"$80000000", 0},    {"$100000000", -1},
        {"$000000007", 7},
    };
    for (const auto& row : rows) QTest::newRow(row.text) << QString::fromUtf8(row.text) << row.count;
}

void CommandsTest::theCountTextIsConverted() {
    QFETCH(QString, text);
    QFETCH(int, count);
    const QString plain = Path(QStringLiteral("a/plain.txt"));
    WriteFile(plain, QByteArray(130, '\xE0'));
    form_->OpenDialog1->SetFileName(plain.toStdString());
    QDir::setCurrent(Path("a"));
    form_->Edit1->SetText(text.toStdString());

    const QStringList log = Encrypt({Cancel(), count < 0 ? ClickOk() : PressEnter()});
    if (count < 0) {
        QCOMPARE(log, (QStringList{"file dialog", "error tarvilon: '" + text + "' is not a valid integer value."}));
        QCOMPARE(FilesIn(Path("a")), QStringList{"plain.txt"});
    } else if (count == 0) {
        QCOMPARE(log, (QStringList{"file dialog", "beep",
                                   QString::fromUtf8("Information: Число шифруемых символов должно быть от 1 до 127!")}));
        QCOMPARE(FilesIn(Path("a")), QStringList{"plain.txt"});
    } else {
        QCOMPARE(log, (QStringList{"file dialog", "beep", kEncryptedOk}));
        QCOMPARE(ReadFile(Path("a/" + kEncrypted)), QByteArray(count, 'A'));
    }
}

void CommandsTest::aChosenFileDeletedBeforeItIsOpenedIsNotFound() {
    const QString plain = Path(QStringLiteral("a/plain.txt"));
    WriteFile(plain, "\xE0");
    form_->Edit1->SetText("1");
    auto chooseThenDelete = [plain](QWidget& dialog) {
        Choose(plain)(dialog);
        QFile::remove(plain);
    };
    QCOMPARE(Encrypt({chooseThenDelete, ClickOk()}), (QStringList{"file dialog", "error tarvilon: File not found."}));
    QCOMPARE(FilesIn(Path("a")), QStringList{});
    // The window goes on: the next command works.
    WriteFile(plain, "\xE0");
    QCOMPARE(Encrypt({Cancel(), PressEnter()}), (QStringList{"file dialog", "beep", kEncryptedOk}));
}

void CommandsTest::encryptionAndDecryptionRoundTripBesideTheChosenFile() {
    // 25 characters of Windows-1251 text: "съешь же, этих булок ещё."
    const QByteArray plain("\xF1\xFA\xE5\xF8\xFC \xE6\xE5, \xFD\xF2\xE8\xF5 \xE1\xF3\xEB\xEE\xEA \xE5\xF9\xB8.");
    QCOMPARE(plain.size(), 25);
    const QString plainPath = Path(QStringLiteral("a/plain.txt"));
    WriteFile(plainPath, plain);
    form_->Edit1->SetText("25");

    QCOMPARE(Encrypt({Choose(plainPath), PressEnter()}), (QStringList{"file dialog", "beep", kEncryptedOk}));
    const QString cipherPath = Path("a/" + kEncrypted);
    QCOMPARE(ReadFile(cipherPath), Enciphered(plain));

    QCOMPARE(Decrypt({Choose(cipherPath), PressEnter()}), (QStringList{"file dialog", "beep", kDecryptedOk}));
    QCOMPARE(ReadFile(Path("a/" + kDecrypted)), plain);
    QCOMPARE(FilesIn(Path("a")), (QStringList{"plain.txt", kDecrypted, kEncrypted}));
}

void CommandsTest::theOutputIsCompleteOnDiskWhileTheSuccessMessageIsUp() {
    const QString plain = Path(QStringLiteral("a/plain.txt"));
    WriteFile(plain, "\xE0\xE1");
    const QString output = Path("a/" + kEncrypted);
    WriteFile(output, "an older output");
    form_->Edit1->SetText("3");
    QByteArray whileShown;
    QStringList filesWhileShown;
    QCOMPARE(Encrypt({Choose(plain), PressEnter([&] {
                          whileShown = ReadFile(output);
                          filesWhileShown = FilesIn(Path("a"));
                      })}),
             (QStringList{"file dialog", "beep", kEncryptedOk}));
    QCOMPARE(whileShown, QByteArray("AB\x1A"));
    QCOMPARE(filesWhileShown, (QStringList{"plain.txt", kEncrypted}));
    QCOMPARE(ReadFile(output), QByteArray("AB\x1A"));
}

void CommandsTest::encryptingTheOutputFileItselfFailsAndKeepsIt() {
    const QString output = Path("a/" + kEncrypted);
    WriteFile(output, "\xE0\xE1\xE2 keep");
    form_->Edit1->SetText("5");
    QCOMPARE(Encrypt({Choose(output), ClickOk()}), (QStringList{"file dialog", "error tarvilon: I/O error 11."}));
    QCOMPARE(ReadFile(output), QByteArray("\xE0\xE1\xE2 keep"));
    // Nothing stays open or locked: decrypting it works at once.
    QCOMPARE(Decrypt({Choose(output), PressEnter()}), (QStringList{"file dialog", "beep", kDecryptedOk}));
}

void CommandsTest::aFullDeviceAsTheOutputShowsOnlyTheErrorBox() {
    const QString plain = Path(QStringLiteral("a/plain.txt"));
    WriteFile(plain, "\xE0");
    // The output name leads to a device that is always full.
    QVERIFY(QFile::link(QStringLiteral("/dev/full"), Path("a/" + kEncrypted)));
    form_->Edit1->SetText("1");
    QCOMPARE(Encrypt({Choose(plain), ClickOk()}), (QStringList{"file dialog", "error tarvilon: I/O error 28."}));
    QCOMPARE(QFileInfo(Path("a/" + kEncrypted)).symLinkTarget(), QStringLiteral("/dev/full"));
}

void CommandsTest::aFailingStepShowsOnlyTheErrorBoxAndKeepsThePreviousOutput_data() {
    QTest::addColumn<QString>("call");  // as the double names it
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<int>("errorCode");
    QTest::addColumn<QString>("text");
    const struct {
        const char* step;
        const char* call;
        int occurrence;
        int errorCode;
        const char* text;
    } rows[] = {
        {"create, no space", "create", 1, ENOSPC, "I/O error 28."},
        {"create, read-only file system", "create", 1, EROFS, "I/O error 30."},
        {"write, no space", "write", 1, ENOSPC, "I/O error 28."},
        {"write, I/O error", "write", 1, EIO, "I/O error 5."},
        {"sync, I/O error", "fsync", 1, EIO, "I/O error 5."},
        {"sync, no space", "fsync", 1, ENOSPC, "I/O error 28."},
        {"naming the new file, no space", "link", 1, ENOSPC, "I/O error 28."},
        {"rename, I/O error", "rename", 1, EIO, "I/O error 5."},
        {"rename, no space", "rename", 1, ENOSPC, "I/O error 28."},
        {"closing the input, I/O error", "close", 1, EIO, "I/O error 5."},
        {"closing the output, I/O error", "close", 2, EIO, "I/O error 5."},
        {"closing the output, no space", "close", 2, ENOSPC, "I/O error 28."},
    };
    for (const auto& row : rows)
        QTest::newRow(row.step) << row.call << row.occurrence << row.errorCode << QString::fromUtf8(row.text);
}

void CommandsTest::aFailingStepShowsOnlyTheErrorBoxAndKeepsThePreviousOutput() {
    QFETCH(QString, call);
    QFETCH(int, occurrence);
    QFETCH(int, errorCode);
    QFETCH(QString, text);
    const QString plain = Path(QStringLiteral("a/plain.txt"));
    WriteFile(plain, "\xE0\xE1\xE2");
    const QString output = Path("a/" + kEncrypted);
    WriteFile(output, "the previous output");
    form_->Edit1->SetText("3");
    tarvilon::test::FaultInjectingOsCalls os;
    os.FailCall(call.toStdString(), errorCode, occurrence);
    form_->UseOsCalls(os);

    QCOMPARE(Encrypt({Choose(plain), ClickOk()}), (QStringList{"file dialog", "error tarvilon: " + text}));
    QVERIFY(os.Fired());
    QCOMPARE(ReadFile(output), QByteArray("the previous output"));
    QCOMPARE(FilesIn(Path("a")), (QStringList{"plain.txt", kEncrypted}));
    QVERIFY(os.OpenDescriptors().empty());
    // The window goes on: the next command works.
    QCOMPARE(Encrypt({Cancel(), PressEnter()}), (QStringList{"file dialog", "beep", kEncryptedOk}));
    QCOMPARE(ReadFile(output), QByteArray("ABC"));
    form_->UseOsCalls(tarvilon::SystemOsCalls());
}

// A small file system filled by someone else: as root a real one (tmpfs),
// otherwise the seam says what a full one says.
void CommandsTest::aFullFileSystemShowsOnlyTheErrorBoxAndKeepsThePreviousOutput() {
    const QString disk = Path(QStringLiteral("disk"));
    QVERIFY(QDir().mkpath(disk));
    const QByteArray diskName = QFile::encodeName(disk);
    const bool mounted = geteuid() == 0 && mount("tarvilon-test", diskName.constData(), "tmpfs", 0, "size=12k") == 0;
    tarvilon::test::FaultInjectingOsCalls os;
    const QString plain = disk + QStringLiteral("/plain.txt");
    const QString output = disk + "/" + kEncrypted;
    WriteFile(plain, "\xE0\xE1\xE2");
    WriteFile(output, "the previous output");
    if (mounted) {
        QFile fill(disk + QStringLiteral("/fill"));
        QVERIFY(fill.open(QIODevice::WriteOnly));
        while (fill.write(QByteArray(512, '\0')) == 512 && fill.flush()) {
        }
        fill.close();
    } else {
        qInfo("not root: a full disk through the seam");
        os.FailCall("write", ENOSPC);
        form_->UseOsCalls(os);
    }
    form_->Edit1->SetText("3");
    const QStringList log = Encrypt({Choose(plain), ClickOk()});
    const QByteArray kept = ReadFile(output);
    const QStringList files = FilesIn(disk);
    form_->UseOsCalls(tarvilon::SystemOsCalls());
    if (mounted) {
        QDir::setCurrent(folder_->path());
        QCOMPARE(umount(diskName.constData()), 0);
    }
    QCOMPARE(log, (QStringList{"file dialog", "error tarvilon: I/O error 28."}));
    QCOMPARE(kept, QByteArray("the previous output"));
    QCOMPARE(files, mounted ? (QStringList{"fill", "plain.txt", kEncrypted}) : (QStringList{"plain.txt", kEncrypted}));
}

void CommandsTest::aMissingFolderIsAnInvalidFilenameAndAFolderIsDenied() {
    form_->Edit1->SetText("1");
    // The whole name typed into the dialog's name box, its folder missing.
    const QString missing = Path(QStringLiteral("missing/plain.txt"));
    auto typeWholeName = [missing](QWidget& dialog) {
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        if (!edit || !buttons) return;
        tarvilon::test::TypeText(edit, missing);
        if (QCompleter* completer = edit->completer()) completer->popup()->hide();
        QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
    };
    QCOMPARE(Encrypt({typeWholeName, ClickOk()}), (QStringList{"file dialog", "error tarvilon: Invalid filename."}));
    QCOMPARE(QString::fromStdString(form_->OpenDialog1->FileName()), missing);
    // A folder where the output should go.
    WriteFile(Path(QStringLiteral("a/plain.txt")), "\xE0");
    QVERIFY(QDir(Path("a")).mkdir(kEncrypted));
    QCOMPARE(Encrypt({Choose(Path(QStringLiteral("a/plain.txt"))), ClickOk()}),
             (QStringList{"file dialog", "error tarvilon: File access denied."}));
    QCOMPARE(FilesIn(Path("a")), QStringList{"plain.txt"});
}

void CommandsTest::theOutputGoesToTheFolderLastChosenInEitherDialog() {
    const QString plain = Path(QStringLiteral("a/plain.txt"));
    const QString cipher = Path(QStringLiteral("b/cipher.txt"));
    WriteFile(plain, "\xE0");
    WriteFile(cipher, "A");
    form_->Edit1->SetText("1");

    Encrypt({Choose(plain), PressEnter()});
    QCOMPARE(QDir::currentPath(), QDir(Path("a")).canonicalPath());
    Decrypt({Choose(cipher), PressEnter()});
    QCOMPARE(QDir::currentPath(), QDir(Path("b")).canonicalPath());
    QCOMPARE(ReadFile(Path("b/" + kDecrypted)), QByteArray("\xE0"));

    // A cancelled choice changes no folder: the first file again, its output
    // where the last choice went.
    QVERIFY(QFile::remove(Path("a/" + kEncrypted)));
    QCOMPARE(Encrypt({Cancel(), PressEnter()}), (QStringList{"file dialog", "beep", kEncryptedOk}));
    QCOMPARE(QDir::currentPath(), QDir(Path("b")).canonicalPath());
    QCOMPARE(ReadFile(Path("b/" + kEncrypted)), QByteArray("A"));
    QCOMPARE(FilesIn(Path("a")), QStringList{"plain.txt"});
}

void CommandsTest::anOutputWithAnotherHardLinkKeepsIt() {
    const QString plain = Path(QStringLiteral("a/plain.txt"));
    WriteFile(plain, "\xE0\xE1\xE2");
    const QString output = Path("a/" + kEncrypted);
    WriteFile(output, "the previous output");
    QCOMPARE(::link(QFile::encodeName(output).constData(), QFile::encodeName(Path("b/other.txt")).constData()), 0);
    form_->Edit1->SetText("3");
    QCOMPARE(Encrypt({Choose(plain), PressEnter()}), (QStringList{"file dialog", "beep", kEncryptedOk}));
    QCOMPARE(ReadFile(output), QByteArray("ABC"));
    QCOMPARE(ReadFile(Path("b/other.txt")), QByteArray("ABC"));
    QCOMPARE(FilesIn(Path("a")), (QStringList{"plain.txt", kEncrypted}));
}

// Started as `tarvilon >> applog.txt`, with the output's name a link to
// /dev/stdout: the log gets the result after what it held, and is not
// replaced (which would lose what was appended before and after). So also
// where the link is relative, up to the root and down into /proc, or leads
// to a relative link to the folder of descriptors.
void CommandsTest::anOutputNamedAsALinkToStandardOutputGoesThroughIt_data() {
    // UP/: "../" from the output's folder up to the root.
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("folderLink");  // a/fds leads there, if not empty
    QTest::newRow("/dev/stdout") << QStringLiteral("/dev/stdout") << QString();
    QTest::newRow("relative") << QStringLiteral("UP/proc/self/fd/1") << QString();
    QTest::newRow("to a link to the folder") << QStringLiteral("fds/1") << QStringLiteral("UP/proc/self/fd");
}

void CommandsTest::anOutputNamedAsALinkToStandardOutputGoesThroughIt() {
    QFETCH(QString, target);
    QFETCH(QString, folderLink);
    const QString up = QString::fromStdString(tarvilon::test::UpToTheRoot(Path("a").toStdString()));
    target.replace(QStringLiteral("UP/"), up);
    folderLink.replace(QStringLiteral("UP/"), up);
    const QString plain = Path(QStringLiteral("a/plain.txt"));
    WriteFile(plain, "\xE0\xE1\xE2");
    const QString log = Path(QStringLiteral("b/applog.txt"));
    WriteFile(log, "old\n");
    if (!folderLink.isEmpty())
        QCOMPARE(::symlink(QFile::encodeName(folderLink).constData(), QFile::encodeName(Path("a/fds")).constData()), 0);
    QCOMPARE(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(Path("a/" + kEncrypted)).constData()), 0);
    const int logFd = ::open(QFile::encodeName(log).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    QVERIFY(logFd >= 0);
    std::fflush(stdout);
    const int savedStdout = ::dup(1);
    QVERIFY(savedStdout >= 0);
    QCOMPARE(::dup2(logFd, 1), 1);
    form_->Edit1->SetText("3");
    const QStringList seen = Encrypt({Choose(plain), PressEnter()});
    ::dup2(savedStdout, 1);
    ::close(savedStdout);
    ::close(logFd);
    QCOMPARE(seen, (QStringList{"file dialog", "beep", kEncryptedOk}));
    // The test's own warnings go to standard output too, around the result.
    const QByteArray logged = ReadFile(log);
    QVERIFY2(logged.startsWith("old\n") && logged.contains("ABC"), logged.constData());
    QCOMPARE(FilesIn(Path("b")), QStringList{"applog.txt"});
    QVERIFY(QFileInfo(Path("a/" + kEncrypted)).isSymLink());
}

TARVILON_GUI_TEST_MAIN(CommandsTest)
#include "commands_test.moc"
