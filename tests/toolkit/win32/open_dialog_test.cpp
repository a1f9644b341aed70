// The file-open dialog object on Win32: the system's common dialog, driven
// from inside its own loop.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "form_Unit1.h"
#include "tests/support/win32/modal_script.h"
#include "toolkit/form.h"
#include "toolkit/open_dialog.h"
#include "toolkit/placement.h"
#include "toolkit/win32/peers.h"
#include "toolkit/win32/utf16.h"

namespace tarvilon::toolkit {
namespace {

using test::win32::Cancel;
using test::win32::Choose;
using test::win32::ModalScript;

class TDialogForm : public TForm {
public:
    TDialogForm() : TForm(form_Unit1::kLayout) {
        BindHandlers({{"Button1Click", [] {}}, {"Button2Click", [] {}}});
        dialog = CreateOpenDialog("OpenDialog1");
    }
    TOpenDialog* dialog;
};

std::filesystem::path CurrentFolder() {
    wchar_t folder[MAX_PATH]{};
    GetCurrentDirectoryW(MAX_PATH, folder);
    return folder;
}

class Win32OpenDialogTest : public testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH]{};
        GetTempPathW(MAX_PATH, temp);
        root_ = std::filesystem::path(temp) / ("tarvilon-dialog-" + std::to_string(GetCurrentProcessId()));
        std::filesystem::create_directories(root_ / "a");
        std::filesystem::create_directories(root_ / "b");
        start_ = CurrentFolder();
        SetCurrentDirectoryW(root_.c_str());
        form_ = std::make_unique<TDialogForm>();
    }
    void TearDown() override {
        form_.reset();
        SetCurrentDirectoryW(start_.c_str());
        std::filesystem::remove_all(root_);
    }
    std::string Path(const char* relative) const { return win32::Utf8((root_ / relative).wstring()); }

    std::filesystem::path root_, start_;
    std::unique_ptr<TDialogForm> form_;
};

TEST_F(Win32OpenDialogTest, OkStoresTheFullPathAndMakesItsFolderCurrent) {
    RECT place{};
    std::string filter;
    ModalScript script({[&](HWND dialog) {
        GetWindowRect(dialog, &place);
        filter = test::win32::TextOf(GetDlgItem(dialog, 0x470));  // cmb1: the type list
        Choose(Path("a\\plain.txt"))(dialog);                     // a file that does not exist
    }});
    EXPECT_TRUE(form_->dialog->Execute());
    EXPECT_EQ(script.Log(), std::vector<std::string>{"file dialog"});
    EXPECT_EQ(form_->dialog->FileName(), Path("a\\plain.txt"));
    EXPECT_EQ(CurrentFolder(), root_ / "a");
    EXPECT_EQ(filter, "*.txt");
    // Centred across and a third of the way down the screen.
    const TPoint third = DialogTopLeft(win32::WorkAreaOf(nullptr), place.right - place.left, place.bottom - place.top);
    EXPECT_EQ(place.left, third.x);
    EXPECT_EQ(place.top, third.y);
}

// The folder of a file in a drive's root is the root itself, backslash and
// all: "C:" alone names the drive's current folder, which for the drive the
// program runs on is the current folder as it was, so the output would land
// there instead of beside the file. The file need not exist, so the root
// need not be writable.
TEST_F(Win32OpenDialogTest, OkMakesTheChosenFilesFolderCurrentADrivesRootToo) {
    const std::filesystem::path drive = root_.root_path();  // that of the test's folder, the current one
    const struct {
        std::filesystem::path file;
        std::filesystem::path folder;
    } cases[] = {
        {root_ / "a" / "plain.txt", root_ / "a"},
        {drive / ("tarvilon-" + std::to_string(GetCurrentProcessId()) + ".txt"), drive},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        SetCurrentDirectoryW(root_.c_str());
        const std::string file = win32::Utf8(c.file.wstring());
        ModalScript script({Choose(file)});
        EXPECT_TRUE(form_->dialog->Execute());
        EXPECT_EQ(script.Log(), std::vector<std::string>{"file dialog"});
        EXPECT_EQ(form_->dialog->FileName(), file);
        EXPECT_EQ(CurrentFolder(), c.folder);
    }
}

TEST_F(Win32OpenDialogTest, CancelKeepsTheNameAndTheFolderEvenAfterBrowsing) {
    form_->dialog->SetFileName(Path("a\\plain.txt"));
    std::string prefilled;
    ModalScript script({[&](HWND dialog) {
        prefilled = test::win32::TextOf(test::win32::FileNameBox(dialog));
        // Browse into another folder, then cancel.
        SetWindowTextW(test::win32::FileNameBox(dialog), (root_ / "b").c_str());
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }});
    EXPECT_FALSE(form_->dialog->Execute());
    EXPECT_EQ(script.Log(), std::vector<std::string>{"file dialog"});
    EXPECT_EQ(form_->dialog->FileName(), Path("a\\plain.txt"));
    EXPECT_EQ(CurrentFolder(), root_);
    // Wine shows only the name of a full path; Windows the whole path.
    EXPECT_TRUE(prefilled == "plain.txt" || prefilled == Path("a\\plain.txt")) << prefilled;
}

TEST_F(Win32OpenDialogTest, AFirstCancelLeavesNoName) {
    ModalScript script({Cancel()});
    EXPECT_FALSE(form_->dialog->Execute());
    EXPECT_EQ(form_->dialog->FileName(), "");
    EXPECT_EQ(CurrentFolder(), root_);
}

}  // namespace
}  // namespace tarvilon::toolkit
