#include "app/Unit1.h"

#include <QFile>
#include <QLineEdit>

#include <string>

#include "ui_Unit1.h"
#include "app/cipher_commands.h"
#include "engine/block_transfer.h"
#include "runtime/str_to_int.h"
#include "toolkit/application.h"
#include "toolkit/handler_edge.h"
#include "toolkit/information_message.h"
#include "toolkit/open_dialog.h"

namespace {

// A name as the file system takes it.
std::string FileSystemName(const QString& name) { return QFile::encodeName(name).toStdString(); }

void Inform(const char* message) { tarvilon::toolkit::ShowInformationMessage(QString::fromUtf8(message)); }

void Beep() { tarvilon::toolkit::TApplication::Instance().Beep(); }

}  // namespace

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent) : TForm(parent), os_(&tarvilon::SystemOsCalls()) {
    Ui::TForm1 layout;
    layout.setupUi(this);
    Button1 = layout.Button1;
    Bevel1 = layout.Bevel1;
    Label3 = layout.Label3;
    Edit1 = layout.Edit1;
    Button2 = layout.Button2;

    OpenDialog1 = new tarvilon::toolkit::TOpenDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog2 = new tarvilon::toolkit::TOpenDialog(this);
    OpenDialog2->setObjectName(QStringLiteral("OpenDialog2"));

    CompleteCreation(tarvilon::toolkit::TBorder::kSingleFixed);
}

TForm1::~TForm1() {
    if (Form1 == this) Form1 = nullptr;
}

void TForm1::Button1Click() {
    tarvilon::toolkit::RunHandler([this] { RunCipherCommand(kEncryptCommand); });
}

void TForm1::Button2Click() {
    tarvilon::toolkit::RunHandler([this] { RunCipherCommand(kDecryptCommand); });
}

void TForm1::RunCipherCommand(const TCipherCommand& command) {
    tarvilon::toolkit::TOpenDialog& dialog = *(this->*command.dialog);
    // Whether the user chose or cancelled is not looked at: a cancelled dialog
    // keeps the file last chosen in it, and the command goes on with that.
    dialog.Execute();
    if (dialog.FileName().isEmpty()) {
        Inform(command.noFileMessage);
        return;
    }
    const std::string inputName = FileSystemName(dialog.FileName());
    const std::string outputName = FileSystemName(QString::fromUtf8(command.outputName));

    // Empty means no character at all; blanks are not empty and fail the conversion.
    if (Edit1->text().isEmpty()) {
        Beep();
        Inform(command.emptyCountMessage);
        return;
    }
    const tarvilon::TCount count = tarvilon::ReduceCount(tarvilon::StrToInt(Edit1->text().toStdString()));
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
    transfer.TransferBlocks(inputName, outputName, count, command.direction);
    Beep();
    Inform(command.successMessage);
    transfer.CloseTransfer();
}
