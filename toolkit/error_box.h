#pragma once
// The error box of the application's default error handler.

#include <QString>

class QWidget;

namespace tarvilon::toolkit {

// The failure's text as the box shows it: a full stop is added when the text
// is not empty and its last character's code is above that of the full stop,
// so "File not found" gets one while "Done!" or a text ending in a space or a
// line break does not.
//
// Codes are compared as Unicode code points. Windows-1251 and Unicode agree on
// every character up to 0x7F, and every other character of either (Cyrillic
// letters, the 1251 punctuation above 0x7F, anything from outside 1251) lies
// above the full stop in both, so the outcome is the one the single-byte rule
// gives for every text 1251 can hold.
QString ErrorBoxText(const QString& failureText);

// Shows the box, modal to the whole application, and returns when it is
// closed: caption `title`, the error icon, one OK button, the text as above,
// wide enough for the caption (caption_room.h). It appears in the middle of
// the screen of `owner`, a window of ours, or of the primary screen when
// `owner` is null (placed_dialog.h).
void ShowErrorBox(QWidget* owner, const QString& title, const QString& failureText);

}  // namespace tarvilon::toolkit
