#pragma once
// What each backend gives the shared half of the toolkit. Declared here,
// defined once per system (toolkit/qt/, toolkit/win32/); nothing outside the
// toolkit includes this.

#include <string>

#include "toolkit/form_layout.h"
#include "toolkit/peer.h"

namespace tarvilon::toolkit {

class TApplication;
class TControl;
class TForm;

TPeerPtr<TApplicationPeer> NewApplicationPeer(TApplication& application, int& argc, char** argv);
void ApplyTitle(TApplicationPeer& peer, const std::string& title);
int RunMessageLoop(TApplicationPeer& peer, TForm* mainForm);
void SystemBeep();

// The window without its controls; then each control, in creation order;
// then the layout rule, the fonts, the tab order and the place.
TPeerPtr<TFormPeer> NewFormPeer(TForm& form, const TFormLayout& layout);
TPeerPtr<TControlPeer> NewControlPeer(TFormPeer& form, TControl& control, const TControlLayout& layout);
void CompleteForm(TFormPeer& form);
void ShowForm(TFormPeer& form);
bool FormVisible(const TFormPeer& form);

}  // namespace tarvilon::toolkit
