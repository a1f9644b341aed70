#include "app/Unit1.h"

#include <string>

#include "app/cipher_commands.h"
#include "engine/block_transfer.h"
#include "form_Unit1.h"
#include "runtime/str_to_int.h"
#include "toolkit/application.h"
#include "toolkit/messages.h"

namespace {

void Inform(const char* message) { tarvilon::toolkit::ShowInformationMessage(message); }

void Beep() { tarvilon::toolkit::TApplication::Instance().Beep(); }

}  // namespace

TForm1* Form1 = nullptr;

TForm1::TForm1() : TForm(form_Unit1::kLayout), os_(&tarvilon::SystemOsCalls()) {
    Button1 = FindControl<tarvilon::toolkit::TButton>("Button1");
    Bevel1 = FindControl<tarvilon::toolkit::TBevel>("Bevel1");
    Label3 = FindControl<tarvilon::toolkit::TLabel>("Label3");
    Edit1 = FindControl<tarvilon::toolkit::TEdit>("Edit1");
    Button2 = FindControl<tarvilon::toolkit::TButton>("Button2");
    OpenDialog1 = CreateOpenDialog("OpenDialog1");
    OpenDialog2 = CreateOpenDialog("OpenDialog2");
    // Each runs at the toolkit's edge: a failure goes to the default error
    // handler.
    BindHandlers({{"Button1Click", [this] { Button1Click(); }}, {"Button2Click", [this] { Button2Click(); }}});
}

TForm1::~TForm1() {
    if (Form1 == this) Form1 = nullptr;
}

void TForm1::Button1Click() { RunCipherCommand(kEncryptCommand); }

void TForm1::Button2Click() { RunCipherCommand(kDecryptCommand); }

void TForm1::RunCipherCommand(const TCipherCommand& command) {
    tarvilon::toolkit::TOpenDialog& dialog = *(this->*command.dialog);
    // Whether the user chose or cancelled is not looked at: a cancelled dialog
    // keeps the file last chosen in it, and the command goes on with that.
    dialog.Execute();
    if (dialog.FileName().empty()) {
        Inform(command.noFileMessage);
        return;
    }

    // Empty means no character at all; blanks are not empty and fail the conversion.
    const std::string countText = Edit1->Text();
    if (countText.empty()) {
        Beep();
        Inform(command.emptyCountMessage);
        return;
    }
    const tarvilon::TCount count = tarvilon::ReduceCount(tarvilon::StrToInt(countText));
    // A block holds 1 to 127 characters; anything else is refused before a
    // file is touched.
    if (count < 1) {
        Beep();
        Inform(command.countOutOfRangeMessage);
        return;
    }

    // The whole save: when it returns, the output is complete on disk, so the
    // success message never stands for a file that could still be lost.
    tarvilon::TBlockTransfer transfer(*os_);
    // The names are UTF-8, as the run-time layer takes them.
    transfer.TransferBlocks(dialog.FileName(), command.outputName, count, command.direction);
    Beep();
    Inform(command.successMessage);
    transfer.CloseTransfer();
}
