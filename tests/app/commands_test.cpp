// The encrypt and decrypt commands end to end, in-process, on both systems:
// the real main window, the backend's own file dialog and boxes answered from
// inside their loops (Qt's widgets on Linux, the system's dialogs under
// wine), the beep through the application's test seam, real files in a fresh
// folder. Each case reads as the transcript of what the user saw and heard.
// The real programs, driven from outside, are window_under_x11_test.sh and
// win32/program_under_wine_test.sh.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <ostream>
#include <string>
#include <string_view>

#include "app/Unit1.h"
#include "fault_injecting_os_calls.h"
#include "runtime/system/os_calls.h"
#include "tests/app/commands_fixture.h"
#include "tests/support/small_file_system.h"
#include "tests/support/system_codes.h"
#include "tests/support/temp_dir.h"
#include "tests/support/user_script.h"

namespace tarvilon::test {
namespace {

using user::Cancel;
using user::Choose;
using user::ClickOk;
using user::PressEnter;
using user::Then;
using user::TypeWholeName;

// The error box's text for a failure with this code that has no words of its
// own.
std::string IoError(const SystemCode& code) { return "error tarvilon: I/O error " + std::to_string(code.code) + "."; }

// The cases that apply to one system alone, and why the other has none: the
// one place where this suite's runs on the two systems differ. Each such
// case is in its system's file (posix/, win32/commands_test.cpp), in a suite
// of such cases only; on the other system it is listed as skipped, with the
// reason, so that no case goes missing unseen. Every other case runs on both.
struct CaseOfOneSystem {
    const char* suite;  // as GoogleTest names it, the instantiation's prefix included
    const char* name;   // a case, or the rows of a parameterised one
    System system;
    const char* why;
};

const CaseOfOneSystem kCasesOfOneSystem[] = {
    {"PosixCommandsTest", "AFullDeviceAsTheOutputShowsOnlyTheErrorBox", System::kPosix,
     "Windows has no device that is always full"},
    {"Links/OutputNamedAsStandardOutputTest", "GoesThroughIt", System::kPosix,
     "Windows gives no name to a process's standard output (no /dev/stdout, no /proc/self/fd)"},
    {"PosixSteps/FailingStepTest", "ShowsOnlyTheErrorBoxAndKeepsThePreviousOutput", System::kPosix,
     "Windows makes the new file under its temporary name: there is no unnamed file to name"},
    {"WindowsSteps/FailingStepTest", "ShowsOnlyTheErrorBoxAndKeepsThePreviousOutput", System::kWindows,
     "POSIX marks no new file to go at its close, and lets go of the old output only once the new one is in place"},
};

class NotOnThisSystem : public testing::Test {
public:
    explicit NotOnThisSystem(const char* why) : why_(why) {}
    void TestBody() override { GTEST_SKIP() << why_; }

private:
    const char* why_;
};

const bool kOtherSystemsCasesListed = [] {
    for (const CaseOfOneSystem& c : kCasesOfOneSystem)
        if (c.system != ThisSystem())
            testing::RegisterTest(c.suite, c.name, nullptr, nullptr, __FILE__, __LINE__,
                                  [why = c.why]() -> NotOnThisSystem* { return new NotOnThisSystem(why); });
    return true;
}();

TEST(CasesOfOneSystemTest, EachIsACaseOnItsOwnSystem) {
    const testing::UnitTest& run = *testing::UnitTest::GetInstance();
    for (const CaseOfOneSystem& c : kCasesOfOneSystem) {
        if (c.system != ThisSystem()) continue;
        bool found = false;
        for (int i = 0; i < run.total_test_suite_count(); ++i) {
            const testing::TestSuite& suite = *run.GetTestSuite(i);
            if (suite.name() != std::string_view(c.suite)) continue;
            for (int j = 0; j < suite.total_test_count(); ++j) {
                const std::string_view name = suite.GetTestInfo(j)->name();
                found = found || name == c.name || name.starts_with(std::string(c.name) + "/");
            }
        }
        EXPECT_TRUE(found) << c.suite << "." << c.name << " is listed as a case of this system but is none";
    }
}

// A command with no file ever chosen and the dialog cancelled: the message
// alone, no beep, no file; then the other command the same.
class NoFileChosenTest : public CommandsTest, public testing::WithParamInterface<bool> {};

TEST_P(NoFileChosenTest, AFirstClickWithTheDialogCancelledSaysNoFileWasChosen) {
    const bool encryptFirst = GetParam();
    std::filesystem::current_path(FsPath(folder_.path()));
    form_->Edit1->SetText("5");
    const Transcript encrypting{"file dialog", "Information: Файл не выбран !"};
    const Transcript decrypting{"file dialog", "Information: Файл (шифр.) не выбран !"};
    if (encryptFirst) {
        EXPECT_EQ(Encrypt({Cancel(), PressEnter()}), encrypting);
        EXPECT_EQ(Decrypt({Cancel(), PressEnter()}), decrypting);
    } else {
        EXPECT_EQ(Decrypt({Cancel(), PressEnter()}), decrypting);
        EXPECT_EQ(Encrypt({Cancel(), PressEnter()}), encrypting);
    }
    EXPECT_EQ(ListingOf(folder_.path()), (Listing{"a", "b"}));
}

INSTANTIATE_TEST_SUITE_P(Orders, NoFileChosenTest, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "EncryptFirst" : "DecryptFirst");
});

TEST_F(CommandsTest, ACancelledSecondEncryptionEncryptsTheFirstFileAgain) {
    const std::string plain = Path("a/plain.txt");
    Write(plain, "\xE0\xE1\xE2");  // "абв"
    form_->Edit1->SetText("3");
    EXPECT_EQ(Encrypt({Choose(plain), PressEnter()}), (Transcript{"file dialog", "beep", kEncryptedOk}));
    EXPECT_EQ(Contents(Path("a/" + kEncrypted)), "ABC");

    Write(plain, "\xE3\xE4\xE5\xE6");  // "где" and more: the file is read again
    form_->Edit1->SetText("4");
    EXPECT_EQ(Encrypt({Cancel(), PressEnter()}), (Transcript{"file dialog", "beep", kEncryptedOk}));
    EXPECT_EQ(Contents(Path("a/" + kEncrypted)), "DEFG");
}

TEST_F(CommandsTest, AnEmptyCountBeepsAndAsksForOne) {
    const std::string plain = Path("a/plain.txt");
    Write(plain, "\xE0");
    EXPECT_EQ(Encrypt({Choose(plain), PressEnter()}),
              (Transcript{"file dialog", "beep", "Information: Введите число шифруемых символов!"}));
    EXPECT_EQ(Decrypt({Choose(plain), PressEnter()}),
              (Transcript{"file dialog", "beep", "Information: Введите число дешифруемых символов!"}));
    EXPECT_EQ(ListingOf(Path("a")), Listing{"plain.txt"});
}

// Out of range, each command says so in its own words: "дешифруемых" when
// deciphering.
class CountOutOfRangeTest : public CommandsTest, public testing::WithParamInterface<const char*> {};

TEST_P(CountOutOfRangeTest, BeepsAndSaysSoInTheCommandsOwnWords) {
    const std::string plain = Path("a/plain.txt");
    Write(plain, "\xE0");
    form_->Edit1->SetText(GetParam());
    EXPECT_EQ(Encrypt({Choose(plain), PressEnter()}),
              (Transcript{"file dialog", "beep", "Information: Число шифруемых символов должно быть от 1 до 127!"}));
    EXPECT_EQ(Decrypt({Choose(plain), PressEnter()}),
              (Transcript{"file dialog", "beep", "Information: Число дешифруемых символов должно быть от 1 до 127!"}));
    EXPECT_EQ(ListingOf(Path("a")), Listing{"plain.txt"});
}

INSTANTIATE_TEST_SUITE_P(Counts, CountOutOfRangeTest, testing::Values("0", "200"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// What the count box may hold: the characters written, or the beep and the
// message, or the error box; checked before any file is touched.
constexpr int kEmpty = -1;       // asked for a count
constexpr int kOutOfRange = 0;   // refused as a count
constexpr int kNotANumber = -2;  // the error box

struct CountText {
    const char* text;
    int written;  // characters, or one of the above
};

void PrintTo(const CountText& c, std::ostream* out) { *out << "count text \"" << c.text << "\""; }

class CountTextTest : public CommandsTest, public testing::WithParamInterface<CountText> {};

TEST_P(CountTextTest, IsConvertedAndCheckedBeforeAnyFileIsTouched) {
    const CountText& c = GetParam();
    const std::string plain = Path("a/plain.txt");
    Write(plain, std::string(130, '\xE0'));
    form_->Edit1->SetText(c.text);
    const std::string text = c.text;
    switch (c.written) {
        case kNotANumber:
            EXPECT_EQ(Encrypt({Choose(plain), ClickOk()}),
                      (Transcript{"file dialog", "error tarvilon: '" + text + "' is not a valid integer value."}));
            break;
        case kEmpty:
            EXPECT_EQ(Encrypt({Choose(plain), PressEnter()}),
                      (Transcript{"file dialog", "beep", "Information: Введите число шифруемых символов!"}));
            break;
        case kOutOfRange:
            EXPECT_EQ(Encrypt({Choose(plain), PressEnter()}),
                      (Transcript{"file dialog", "beep",
                                  "Information: Число шифруемых символов должно быть от 1 до 127!"}));
            break;
        default:
            EXPECT_EQ(Encrypt({Choose(plain), PressEnter()}), (Transcript{"file dialog", "beep", kEncryptedOk}));
            EXPECT_EQ(Contents(Path("a/" + kEncrypted)), std::string(static_cast<std::size_t>(c.written), 'A'));
            return;
    }
    EXPECT_EQ(ListingOf(Path("a")), Listing{"plain.txt"});
}

INSTANTIATE_TEST_SUITE_P(Texts, CountTextTest,
                         testing::Values(CountText{"", kEmpty}, CountText{"12a", kNotANumber}, CountText{"  5", 5},
                                         CountText{"5 ", kNotANumber}, CountText{"   ", kNotANumber},
                                         CountText{"$A", 10}, CountText{"$3", 3}, CountText{"x0A", 10},
                                         CountText{"X0a", 10}, CountText{"0x0A", 10}, CountText{"0XA", 10},
                                         CountText{"+7", 7}, CountText{"- 7", kNotANumber}, CountText{"-200", 56},
                                         CountText{"127", 127}, CountText{"300", 44}, CountText{"0", kOutOfRange},
                                         CountText{"200", kOutOfRange}, CountText{"256", kOutOfRange},
                                         CountText{"-1", kOutOfRange}, CountText{"2147483647", kOutOfRange},
                                         CountText{"2147483648", kNotANumber}, CountText{"-2147483648", kOutOfRange},
                                         CountText{"-2147483649", kNotANumber}, CountText{"$80000000", kOutOfRange},
                                         CountText{"$100000000", kNotANumber}, CountText{"$000000007", 7}));

TEST_F(CommandsTest, AChosenFileDeletedBeforeItIsOpenedIsNotFound) {
    const std::string plain = Path("a/plain.txt");
    Write(plain, "\xE0");
    form_->Edit1->SetText("1");
    EXPECT_EQ(Encrypt({Then(Choose(plain), [&] { std::filesystem::remove(FsPath(plain)); }), ClickOk()}),
              (Transcript{"file dialog", "error tarvilon: File not found."}));
    EXPECT_EQ(ListingOf(Path("a")), Listing{});
    // The window goes on: the next command works.
    Write(plain, "\xE0");
    EXPECT_EQ(Encrypt({Cancel(), PressEnter()}), (Transcript{"file dialog", "beep", kEncryptedOk}));
}

TEST_F(CommandsTest, EncryptionAndDecryptionRoundTripBesideTheChosenFile) {
    // 25 characters of Windows-1251 text: "съешь же, этих булок ещё.", in a
    // file of a Russian name.
    const std::string plain = "\xF1\xFA\xE5\xF8\xFC \xE6\xE5, \xFD\xF2\xE8\xF5 \xE1\xF3\xEB\xEE\xEA \xE5\xF9\xB8.";
    ASSERT_EQ(plain.size(), 25u);
    const std::string plainPath = Path("a/простой.txt");
    Write(plainPath, plain);
    form_->Edit1->SetText("25");

    EXPECT_EQ(Encrypt({Choose(plainPath), PressEnter()}), (Transcript{"file dialog", "beep", kEncryptedOk}));
    const std::string cipherPath = Path("a/" + kEncrypted);
    EXPECT_EQ(Contents(cipherPath), Enciphered(plain));

    EXPECT_EQ(Decrypt({Choose(cipherPath), PressEnter()}), (Transcript{"file dialog", "beep", kDecryptedOk}));
    EXPECT_EQ(Contents(Path("a/" + kDecrypted)), plain);
    EXPECT_EQ(ListingOf(Path("a")), (Listing{kDecrypted, "простой.txt", kEncrypted}));
}

TEST_F(CommandsTest, TheOutputIsCompleteOnDiskWhileTheSuccessMessageIsUp) {
    const std::string plain = Path("a/plain.txt");
    Write(plain, "\xE0\xE1");
    const std::string output = Path("a/" + kEncrypted);
    Write(output, "an older output");
    form_->Edit1->SetText("3");
    std::string whileShown;
    Listing filesWhileShown;
    EXPECT_EQ(Encrypt({Choose(plain), PressEnter([&] {
                           whileShown = Contents(output);
                           filesWhileShown = ListingOf(Path("a"));
                       })}),
              (Transcript{"file dialog", "beep", kEncryptedOk}));
    EXPECT_EQ(whileShown, "AB\x1A");
    EXPECT_EQ(filesWhileShown, (Listing{"plain.txt", kEncrypted}));
    EXPECT_EQ(Contents(output), "AB\x1A");
}

// The input is open while its output is made: POSIX holds a lock on it,
// Windows a share mode, and the output is refused either way.
TEST_F(CommandsTest, EncryptingTheOutputFileItselfFailsAndKeepsIt) {
    const std::string output = Path("a/" + kEncrypted);
    Write(output, "\xE0\xE1\xE2 keep");
    form_->Edit1->SetText("5");
    EXPECT_EQ(Encrypt({Choose(output), ClickOk()}), (Transcript{"file dialog", IoError(SharingViolation())}));
    EXPECT_EQ(Contents(output), "\xE0\xE1\xE2 keep");
    EXPECT_EQ(ListingOf(Path("a")), Listing{kEncrypted});
    // Nothing stays open or locked: deciphering it works at once.
    EXPECT_EQ(Decrypt({Choose(output), PressEnter()}), (Transcript{"file dialog", "beep", kDecryptedOk}));
}

// While the error box is up the main window takes no input, so that a click
// there starts no second command inside the first; answered, the box gives
// the window back. (The real program on Win32, clicked beside the box, is
// win32/program_under_wine_test.sh.)
TEST_F(CommandsTest, TheErrorBoxDisablesTheWindowUntilItIsAnswered) {
    const std::string plain = Path("a/plain.txt");
    Write(plain, "\xE0");
    form_->Edit1->SetText("12a");
    ASSERT_TRUE(TakesInput(*form_));
    bool takesInputUnderTheBox = true;
    EXPECT_EQ(Encrypt({Choose(plain), ClickOk([&] { takesInputUnderTheBox = TakesInput(*form_); })}),
              (Transcript{"file dialog", "error tarvilon: '12a' is not a valid integer value."}));
    EXPECT_FALSE(takesInputUnderTheBox);
    EXPECT_TRUE(TakesInput(*form_));
}

TEST_P(FailingStepTest, ShowsOnlyTheErrorBoxAndKeepsThePreviousOutput) {
    const FailingStep& step = GetParam();
    const StepCall call = ThisSystem() == System::kWindows ? step.windows : step.posix;
    ASSERT_TRUE(call.kind) << "a step of one system belongs in kCasesOfOneSystem";
    const std::string plain = Path("a/plain.txt");
    Write(plain, "\xE0\xE1\xE2");
    const std::string output = Path("a/" + kEncrypted);
    Write(output, "the previous output");
    form_->Edit1->SetText("3");
    FaultInjectingOsCalls os;
    os.FailCall(call.kind, step.code().code, call.occurrence);
    form_->UseOsCalls(os);

    EXPECT_EQ(Encrypt({Choose(plain), ClickOk()}),
              (Transcript{"file dialog",
                          step.text ? std::string("error tarvilon: ") + step.text : IoError(step.code())}));
    EXPECT_TRUE(os.Fired());
    EXPECT_EQ(Contents(output), "the previous output");
    EXPECT_EQ(ListingOf(Path("a")), (Listing{"plain.txt", kEncrypted}));
    EXPECT_TRUE(os.OpenDescriptors().empty());
    // The window goes on: the next command works.
    EXPECT_EQ(Encrypt({Cancel(), PressEnter()}), (Transcript{"file dialog", "beep", kEncryptedOk}));
    EXPECT_EQ(Contents(output), "ABC");
    form_->UseOsCalls(SystemOsCalls());
}

// The steps of both systems, each as its system's double names it: the
// input opened, the new file made beside the output, written, synced, put
// in place over the old one (rename, ReplaceFileW), the input closed, and
// the new file closed before that.
INSTANTIATE_TEST_SUITE_P(
    Steps, FailingStepTest,
    testing::Values(
        FailingStep{"OpeningTheInput", {"open", 1}, {"open", 1}, AccessDenied, "File access denied."},
        FailingStep{"CreatingTheNewFile_NoSpace", {"create", 1}, {"create", 1}, DiskFull, nullptr},
        FailingStep{"CreatingTheNewFile_ReadOnly", {"create", 1}, {"create", 1}, ReadOnlyFileSystem, nullptr},
        FailingStep{"Writing_NoSpace", {"write", 1}, {"write", 1}, DiskFull, nullptr},
        FailingStep{"Writing_DeviceFailure", {"write", 1}, {"write", 1}, DeviceFailure, nullptr},
        FailingStep{"Syncing_DeviceFailure", {"fsync", 1}, {"flush", 1}, DeviceFailure, nullptr},
        FailingStep{"Syncing_NoSpace", {"fsync", 1}, {"flush", 1}, DiskFull, nullptr},
        FailingStep{"PuttingInPlace_DeviceFailure", {"rename", 1}, {"replace", 1}, DeviceFailure, nullptr},
        FailingStep{"PuttingInPlace_NoSpace", {"rename", 1}, {"replace", 1}, DiskFull, nullptr},
        FailingStep{"ClosingTheInput", {"close", 1}, {"close", 1}, DeviceFailure, nullptr},
        FailingStep{"ClosingTheNewFile_DeviceFailure", {"close", 2}, {"close", 2}, DeviceFailure, nullptr},
        FailingStep{"ClosingTheNewFile_NoSpace", {"close", 2}, {"close", 2}, DiskFull, nullptr}),
    [](const testing::TestParamInfo<FailingStep>& info) { return std::string(info.param.name); });

// A small file system filled by someone else: a real one where this system
// and user may mount it, otherwise the seam says what a full one says.
TEST_F(CommandsTest, AFullFileSystemShowsOnlyTheErrorBoxAndKeepsThePreviousOutput) {
    const std::string disk = Path("disk");
    std::filesystem::create_directory(FsPath(disk));
    SmallFileSystem small(disk, 12);
    FaultInjectingOsCalls os;
    const std::string plain = Path("disk/plain.txt");
    const std::string output = Path("disk/" + kEncrypted);
    Write(plain, "\xE0\xE1\xE2");
    Write(output, "the previous output");
    const bool real = small.mounted();
    if (real) {
        std::ofstream fill(FsPath(Path("disk/fill")), std::ios::binary);
        const std::string block(512, '\0');
        while (fill.write(block.data(), static_cast<std::streamsize>(block.size())) && fill.flush()) {
        }
    } else {
        std::cerr << small.Why() << ": a full disk through the seam\n";
        os.FailCall("write", DiskFull().code);
        form_->UseOsCalls(os);
    }
    form_->Edit1->SetText("3");
    const Transcript seen = Encrypt({Choose(plain), ClickOk()});
    const std::string kept = Contents(output);
    const Listing files = ListingOf(disk);
    form_->UseOsCalls(SystemOsCalls());
    if (real) {
        std::filesystem::current_path(FsPath(folder_.path()));
        EXPECT_TRUE(small.Unmount());
    }
    EXPECT_EQ(seen, (Transcript{"file dialog", IoError(DiskFull())}));
    EXPECT_EQ(kept, "the previous output");
    EXPECT_EQ(files, real ? (Listing{"fill", "plain.txt", kEncrypted}) : (Listing{"plain.txt", kEncrypted}));
}

TEST_F(CommandsTest, AMissingFolderIsAnInvalidFilenameAndAFolderIsDenied) {
    form_->Edit1->SetText("1");
    const std::string missing = Path("missing/plain.txt");
    EXPECT_EQ(Encrypt({TypeWholeName(missing), ClickOk()}),
              (Transcript{"file dialog", "error tarvilon: Invalid filename."}));
    EXPECT_EQ(form_->OpenDialog1->FileName(), missing);
    // A folder where the output should go.
    const std::string plain = Path("a/plain.txt");
    Write(plain, "\xE0");
    std::filesystem::create_directory(FsPath(Path("a/" + kEncrypted)));
    EXPECT_EQ(Encrypt({Choose(plain), ClickOk()}), (Transcript{"file dialog", "error tarvilon: File access denied."}));
    EXPECT_EQ(ListingOf(Path("a")), (Listing{"plain.txt", kEncrypted}));
    EXPECT_TRUE(std::filesystem::is_directory(FsPath(Path("a/" + kEncrypted))));
}

TEST_F(CommandsTest, TheOutputGoesToTheFolderLastChosenInEitherDialog) {
    const std::string plain = Path("a/plain.txt");
    const std::string cipher = Path("b/cipher.txt");
    Write(plain, "\xE0");
    Write(cipher, "A");
    form_->Edit1->SetText("1");

    EXPECT_EQ(Encrypt({Choose(plain), PressEnter()}), (Transcript{"file dialog", "beep", kEncryptedOk}));
    EXPECT_TRUE(IsCurrentFolder(Path("a")));
    EXPECT_EQ(Decrypt({Choose(cipher), PressEnter()}), (Transcript{"file dialog", "beep", kDecryptedOk}));
    EXPECT_TRUE(IsCurrentFolder(Path("b")));
    EXPECT_EQ(Contents(Path("b/" + kDecrypted)), "\xE0");

    // A cancelled choice changes no folder: the first file again, its output
    // where the last choice went.
    std::filesystem::remove(FsPath(Path("a/" + kEncrypted)));
    EXPECT_EQ(Encrypt({Cancel(), PressEnter()}), (Transcript{"file dialog", "beep", kEncryptedOk}));
    EXPECT_TRUE(IsCurrentFolder(Path("b")));
    EXPECT_EQ(Contents(Path("b/" + kEncrypted)), "A");
    EXPECT_EQ(ListingOf(Path("a")), Listing{"plain.txt"});
}

// Both systems give a file a second name (link, CreateHardLinkW): the
// output is written into the file both names share, not renamed over one.
TEST_F(CommandsTest, AnOutputWithAnotherHardLinkKeepsIt) {
    const std::string plain = Path("a/plain.txt");
    Write(plain, "\xE0\xE1\xE2");
    const std::string output = Path("a/" + kEncrypted);
    Write(output, "the previous output");
    MakeHardLink(output, Path("b/other.txt"));
    form_->Edit1->SetText("3");
    EXPECT_EQ(Encrypt({Choose(plain), PressEnter()}), (Transcript{"file dialog", "beep", kEncryptedOk}));
    EXPECT_EQ(Contents(output), "ABC");
    EXPECT_EQ(Contents(Path("b/other.txt")), "ABC");
    EXPECT_EQ(ListingOf(Path("a")), (Listing{"plain.txt", kEncrypted}));
}

}  // namespace
}  // namespace tarvilon::test
