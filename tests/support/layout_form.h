#pragma once
// A form of the main window's stored layout (form_Unit1.h) for the toolkit's
// own tests, on either system: the toolkit builds it as it builds the main
// window, and its handlers only count their clicks.

#include "form_Unit1.h"
#include "toolkit/form.h"

namespace tarvilon::test {

class TLayoutForm : public toolkit::TForm {
public:
    TLayoutForm() : TForm(form_Unit1::kLayout) {
        BindHandlers({{"Button1Click", [this] { ++clicks1; }}, {"Button2Click", [this] { ++clicks2; }}});
    }
    int clicks1 = 0;
    int clicks2 = 0;
};

}  // namespace tarvilon::test
