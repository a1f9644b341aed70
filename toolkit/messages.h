#pragma once
// The two kinds of modal box the user meets. Texts are UTF-8.

#include <string>

namespace tarvilon::toolkit {

// The information message: caption "Information", the information icon, the
// message in the system's message font wrapped at half the screen's width,
// and one button "&Yes" that is the default and has the focus. Enter, Space
// and Y press it and the close box dismisses the box; Esc does nothing. It
// makes no sound of its own, is modal to the whole application and appears in
// the middle of the main window's screen. Returns once it is dismissed.
void ShowInformationMessage(const std::string& message);

// The failure's text as the error box shows it: a full stop is added when the
// text is not empty and its last character's code is above that of the full
// stop, so "File not found" gets one while "Done!" or a text ending in a space
// or a line break does not.
//
// Codes are compared as Unicode code points. Windows-1251 and Unicode agree on
// every character up to 0x7F, and every other character of either lies above
// the full stop in both; in UTF-8 such a character ends in a byte of 0x80 or
// more, so the last byte decides.
std::string ErrorBoxText(const std::string& failureText);

// The error box: caption `title`, the error icon, one OK button, the text as
// above; modal to the whole application, in the middle of the main window's
// screen. Returns once it is closed.
void ShowErrorBox(const std::string& title, const std::string& failureText);

}  // namespace tarvilon::toolkit
