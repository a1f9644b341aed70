#pragma once
// The information message as a backend shows it, read back from the
// system's own windows while it is up, then answered with Yes. The test that
// runs on both systems (toolkit/information_message_width_test.cpp) reads
// both backends through it.
// Defined once per system: qt/message_probe.cpp, win32/message_probe.cpp.

#include <string>

namespace tarvilon::test {

struct TShownMessage {
    bool shown = false;
    int clientWidth = 0;
    int captionWidth = 0;   // the caption's text in the font the title bar is measured in
    int titleBarParts = 0;  // the title bar's three buttons and the window icon, by the system's metrics
    int textWidth = 0;      // the width the text is laid out in
    int lineWidth = 0;      // the message's longest line unwrapped, in the text's font
    int screenWidth = 0;    // of the screen the box is on
};

// Shows the message with ShowInformationMessage and reads the box.
TShownMessage ShowMessage(const std::string& message);

}  // namespace tarvilon::test
