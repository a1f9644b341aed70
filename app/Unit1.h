#pragma once
// The unit of the main window: the form class TForm1 and its one instance,
// Form1.

#include "runtime/system/os_calls.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/open_dialog.h"

struct TCipherCommand;

class TForm1 : public tarvilon::toolkit::TForm {
public:
    // The form's parts, created from its stored layout (Unit1.ui) and owned by
    // the form.
    tarvilon::toolkit::TButton* Button1 = nullptr;  // encrypt
    tarvilon::toolkit::TBevel* Bevel1 = nullptr;    // the sunken frame around the two buttons
    tarvilon::toolkit::TLabel* Label3 = nullptr;
    tarvilon::toolkit::TEdit* Edit1 = nullptr;              // the count
    tarvilon::toolkit::TButton* Button2 = nullptr;          // decrypt
    tarvilon::toolkit::TOpenDialog* OpenDialog1 = nullptr;  // the encrypt command's
    tarvilon::toolkit::TOpenDialog* OpenDialog2 = nullptr;  // the decrypt command's

    // Bound by name to the buttons' clicks through the layout's connections.
    void Button1Click();
    void Button2Click();

    TForm1();
    ~TForm1() override;

    // The file calls the commands make: the system's, or in a test a double
    // that fails the one it is asked to.
    void UseOsCalls(tarvilon::OsCalls& os) { os_ = &os; }

private:
    // The one flow of both commands: choose the file, check the count, run
    // the transfer (the output is then complete on disk), beep and report.
    void RunCipherCommand(const TCipherCommand& command);

    tarvilon::OsCalls* os_;
};

// The one main window while the program runs; null before and after.
extern TForm1* Form1;
