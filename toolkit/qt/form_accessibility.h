#pragma once
// How assistive technology (a screen reader, through AT-SPI on Linux) sees a
// form: its controls, each under its own name, in the order they were
// created, without its bevels. A bevel is a shape drawn on the form, not a
// control: it has no name, takes no input and holds nothing, and the system
// shows assistive technology no object for it. Which form a control belongs
// to, its name (a button's text, a label's text, an edit box's label) and its
// relations are Qt's own.

class QWidget;

namespace tarvilon::toolkit::qt {

// A plain QFrame, not a class derived from it (a label is one): the form's
// layouts make their bevels of those.
bool IsBevel(const QWidget& control);

// Makes every form of ours (TFormWidget) appear that way. The application object
// calls it once; calling it again adds nothing.
void InstallFormAccessibility();

}  // namespace tarvilon::toolkit::qt
