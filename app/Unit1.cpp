#include "app/Unit1.h"

#include "ui_Unit1.h"
#include "toolkit/handler_edge.h"
#include "toolkit/open_dialog.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent) : TForm(parent) {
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
    tarvilon::toolkit::RunHandler([] {
        // The encrypt command comes with the commands' own change.
    });
}

void TForm1::Button2Click() {
    tarvilon::toolkit::RunHandler([] {
        // The decrypt command comes with the commands' own change.
    });
}
