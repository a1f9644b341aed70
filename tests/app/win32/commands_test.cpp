// The encrypt and decrypt commands on Win32, in-process: the real main window,
// the system's file dialog and boxes answered from inside their own loops by
// the modal script, the beep caught by the application's test seam, real
// files in a fresh folder. The real program, driven from outside, is
// program_under_wine_test.sh.

#include <windows.h>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "engine/substitution_maps.h"
#include "fault_injecting_os_calls.h"
#include "runtime/system/os_calls.h"
#include "tests/support/system_codes.h"
#include "tests/support/temp_dir.h"
#include "tests/support/win32/modal_script.h"
#include "toolkit/controls.h"
#include "toolkit/win32/peers.h"
#include "toolkit/win32/utf16.h"

namespace {

using tarvilon::test::Bytes;
using tarvilon::test::FolderEntries;
using tarvilon::test::ReadBytes;
using tarvilon::test::ToBytes;
using tarvilon::test::WriteBytes;
using tarvilon::test::win32::Cancel;
using tarvilon::test::win32::Choose;
using tarvilon::test::win32::ClickOk;
using tarvilon::test::win32::ModalScript;
using tarvilon::test::win32::ModalStep;
using tarvilon::test::win32::PressEnter;
using Log = std::vector<std::string>;

const std::string kEncrypted = "шифровынный текст.txt";
const std::string kDecrypted = "дешифровынный текст.txt";
const std::string kEncryptedOk = "Information: шифрование выполненно успешно!";
const std::string kDecryptedOk = "Information: дешифрование выполненно успешно!";

Bytes Enciphered(const Bytes& plain) {
    Bytes out = plain;
    for (unsigned char& c : out) c = tarvilon::EncryptChar(c);
    return out;
}

std::wstring CurrentFolder() {
    wchar_t folder[MAX_PATH]{};
    GetCurrentDirectoryW(MAX_PATH, folder);
    return folder;
}

class Win32CommandsTest : public testing::Test {
protected:
    void SetUp() override {
        start_ = CurrentFolder();
        CreateDirectoryW(tarvilon::toolkit::win32::Utf16(Path("a")).c_str(), nullptr);
        form_ = std::make_unique<TForm1>();
        Form1 = form_.get();
        form_->Show();
    }
    void TearDown() override {
        form_.reset();
        SetCurrentDirectoryW(start_.c_str());
    }

    // A name in the test's folder, with Windows' separators (as the dialog
    // gives them back).
    std::string Path(const std::string& relative) const {
        std::string path = folder_.path() + "\\" + relative;
        for (char& c : path)
            if (c == '/') c = '\\';
        return path;
    }
    // Clicks the button as the mouse does; returns once the command has ended.
    Log Run(tarvilon::toolkit::TButton* button, std::deque<ModalStep> steps) {
        ModalScript script(std::move(steps));
        SendMessageW(button->Peer().window, BM_CLICK, 0, 0);
        return script.Log();
    }
    Log Encrypt(std::deque<ModalStep> steps) { return Run(form_->Button1, std::move(steps)); }
    Log Decrypt(std::deque<ModalStep> steps) { return Run(form_->Button2, std::move(steps)); }

    tarvilon::test::TempDir folder_;
    std::unique_ptr<TForm1> form_;
    std::wstring start_;
};

TEST_F(Win32CommandsTest, AFirstClickWithTheDialogCancelledSaysNoFileWasChosen) {
    SetCurrentDirectoryW(tarvilon::toolkit::win32::Utf16(folder_.path()).c_str());
    form_->Edit1->SetText("5");
    EXPECT_EQ(Encrypt({Cancel(), PressEnter()}), (Log{"file dialog", "Information: Файл не выбран !"}));
    EXPECT_EQ(Decrypt({Cancel(), PressEnter()}), (Log{"file dialog", "Information: Файл (шифр.) не выбран !"}));
    EXPECT_EQ(FolderEntries(folder_.path()), Log{"a"});
}

TEST_F(Win32CommandsTest, EncryptionAndDecryptionRoundTripBesideTheChosenFile) {
    const Bytes plain = ToBytes("\xF1\xFA\xE5\xF8\xFC \xE6\xE5, \xB8\xEB\xEA\xE0.");  // "съешь же, ёлка."
    const std::string count = std::to_string(plain.size());
    WriteBytes(Path("a/простой.txt"), plain);
    form_->Edit1->SetText(count);
    EXPECT_EQ(Encrypt({Choose(Path("a/простой.txt")), PressEnter()}), (Log{"file dialog", "beep", kEncryptedOk}));
    EXPECT_EQ(ReadBytes(Path("a/" + kEncrypted)), Enciphered(plain));
    EXPECT_EQ(Decrypt({Choose(Path("a/" + kEncrypted)), PressEnter()}), (Log{"file dialog", "beep", kDecryptedOk}));
    EXPECT_EQ(ReadBytes(Path("a/" + kDecrypted)), plain);
}

TEST_F(Win32CommandsTest, ACancelledSecondEncryptionEncryptsTheFirstFileAgain) {
    WriteBytes(Path("a/plain.txt"), ToBytes("\xE0\xE1\xE2"));  // "абв"
    form_->Edit1->SetText("3");
    EXPECT_EQ(Encrypt({Choose(Path("a/plain.txt")), PressEnter()}), (Log{"file dialog", "beep", kEncryptedOk}));
    EXPECT_EQ(ReadBytes(Path("a/" + kEncrypted)), ToBytes("ABC"));

    WriteBytes(Path("a/plain.txt"), ToBytes("\xE3\xE4\xE5\xE6"));  // read again, now longer
    form_->Edit1->SetText("4");
    EXPECT_EQ(Encrypt({Cancel(), PressEnter()}), (Log{"file dialog", "beep", kEncryptedOk}));
    EXPECT_EQ(ReadBytes(Path("a/" + kEncrypted)), ToBytes("DEFG"));
}

// What the count box may hold: the beep and the message, or the error box.
struct CountCase {
    const char* text;
    Log log;  // after "file dialog"
    const char* output;  // the output's bytes, or null for none
};

void PrintTo(const CountCase& c, std::ostream* out) { *out << "count text \"" << c.text << "\""; }

class Win32CountTest : public Win32CommandsTest, public testing::WithParamInterface<CountCase> {};

TEST_P(Win32CountTest, TheCountIsCheckedBeforeAnyFileIsTouched) {
    const CountCase& c = GetParam();
    WriteBytes(Path("a/plain.txt"), ToBytes(std::string(130, '\xE0')));
    form_->Edit1->SetText(c.text);
    Log expected{"file dialog"};
    expected.insert(expected.end(), c.log.begin(), c.log.end());
    const bool errorBox = c.log.front().rfind("error ", 0) == 0;
    EXPECT_EQ(Encrypt({Choose(Path("a/plain.txt")), errorBox ? ClickOk() : PressEnter()}), expected);
    if (c.output) {
        EXPECT_EQ(ReadBytes(Path("a/" + kEncrypted)), ToBytes(c.output));
    } else {
        EXPECT_EQ(FolderEntries(Path("a")), Log{"plain.txt"});
    }
}

INSTANTIATE_TEST_SUITE_P(
    CountTexts, Win32CountTest,
    testing::Values(CountCase{"", {"beep", "Information: Введите число шифруемых символов!"}, nullptr},
                    CountCase{"0", {"beep", "Information: Число шифруемых символов должно быть от 1 до 127!"}, nullptr},
                    CountCase{"200", {"beep", "Information: Число шифруемых символов должно быть от 1 до 127!"},
                              nullptr},
                    CountCase{"12a", {"error tarvilon: '12a' is not a valid integer value."}, nullptr},
                    CountCase{"300", {"beep", kEncryptedOk}, "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"},  // 44
                    CountCase{"$3", {"beep", kEncryptedOk}, "AAA"}));

// While the error box is up the main window is disabled under it, so that a
// click there starts no second command inside the first; answered, the box
// gives the window back. (The real program, clicked beside the box, is
// program_under_wine_test.sh.)
TEST_F(Win32CommandsTest, TheErrorBoxDisablesTheWindowUntilItIsAnswered) {
    WriteBytes(Path("a/plain.txt"), ToBytes("\xE0"));
    form_->Edit1->SetText("12a");
    const HWND window = form_->Peer().window;
    bool enabledUnderTheBox = true;
    const Log log = Encrypt({Choose(Path("a/plain.txt")), [&](HWND box) {
                                 enabledUnderTheBox = IsWindowEnabled(window) != FALSE;
                                 ClickOk()(box);
                             }});
    EXPECT_EQ(log, (Log{"file dialog", "error tarvilon: '12a' is not a valid integer value."}));
    EXPECT_FALSE(enabledUnderTheBox);
    EXPECT_TRUE(IsWindowEnabled(window));
}

TEST_F(Win32CommandsTest, EncryptingTheOutputItselfIsASharingViolationAndKeepsIt) {
    const std::string output = Path("a/" + kEncrypted);
    WriteBytes(output, ToBytes("\xE0\xE1\xE2 keep"));
    form_->Edit1->SetText("5");
    EXPECT_EQ(Encrypt({Choose(output), ClickOk()}), (Log{"file dialog", "error tarvilon: I/O error 32."}));
    EXPECT_EQ(ReadBytes(output), ToBytes("\xE0\xE1\xE2 keep"));
    EXPECT_EQ(FolderEntries(Path("a")), Log{kEncrypted});
    // Nothing stays open or locked: deciphering it works at once.
    EXPECT_EQ(Decrypt({Choose(output), PressEnter()}), (Log{"file dialog", "beep", kDecryptedOk}));
}

// A step of the save that fails: only the error box, the earlier output
// whole, no temporary file left, and the next command works.
struct FailingStep {
    const char* name;
    const char* call;  // as the double names it
    int occurrence;
    DWORD code;
    const char* text;
};

void PrintTo(const FailingStep& step, std::ostream* out) {
    *out << step.call << " #" << step.occurrence << " failing with " << step.code;
}

class Win32FailingStepTest : public Win32CommandsTest, public testing::WithParamInterface<FailingStep> {};

TEST_P(Win32FailingStepTest, ShowsOnlyTheErrorBoxAndKeepsThePreviousOutput) {
    const FailingStep& step = GetParam();
    WriteBytes(Path("a/plain.txt"), ToBytes("\xE0\xE1\xE2"));
    const std::string output = Path("a/" + kEncrypted);
    WriteBytes(output, ToBytes("the previous output"));
    form_->Edit1->SetText("3");
    tarvilon::test::FaultInjectingOsCalls os;
    os.FailCall(step.call, static_cast<int>(step.code), step.occurrence);
    form_->UseOsCalls(os);

    EXPECT_EQ(Encrypt({Choose(Path("a/plain.txt")), ClickOk()}),
              (Log{"file dialog", std::string("error tarvilon: ") + step.text}));
    EXPECT_TRUE(os.Fired());
    EXPECT_EQ(ReadBytes(output), ToBytes("the previous output"));
    EXPECT_EQ(FolderEntries(Path("a")), (Log{"plain.txt", kEncrypted}));
    EXPECT_TRUE(os.OpenDescriptors().empty());
    form_->UseOsCalls(tarvilon::SystemOsCalls());
    EXPECT_EQ(Encrypt({Cancel(), PressEnter()}), (Log{"file dialog", "beep", kEncryptedOk}));
    EXPECT_EQ(ReadBytes(output), ToBytes("ABC"));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, Win32FailingStepTest,
    testing::Values(FailingStep{"OpeningTheInput", "open", 1, ERROR_ACCESS_DENIED, "File access denied."},
                    FailingStep{"Writing", "write", 1, ERROR_DISK_FULL, "I/O error 112."},
                    FailingStep{"Flushing", "flush", 1, ERROR_WRITE_FAULT, "I/O error 29."},
                    FailingStep{"Replacing", "replace", 1, ERROR_DISK_FULL, "I/O error 112."}),
    [](const testing::TestParamInfo<FailingStep>& info) { return std::string(info.param.name); });

}  // namespace
