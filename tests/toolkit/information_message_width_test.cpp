// How wide the information message is, from both sides: wide enough for its
// caption to show whole beside the title bar's buttons and the window icon,
// and no wider than its text wants, which runs on one line up to half the
// screen's width. Runs against the Qt backend on Linux and the Win32 backend
// under wine.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/message_probe.h"

namespace tarvilon::toolkit {
namespace {

using test::ShowMessage;
using test::TShownMessage;

// Cyrillic words, each with its space, up to about `count` of them.
std::string Words(int count) {
    std::string text = "слово";
    for (int i = 1; i < count; ++i) text += " слово";
    return text;
}

TEST(InformationMessageWidth, AShortMessageLeavesRoomForTheWholeCaption) {
    for (const std::string& message : {std::string(), std::string("x")}) {
        const TShownMessage seen = ShowMessage(message);
        ASSERT_TRUE(seen.shown) << '"' << message << '"';
        EXPECT_GE(seen.clientWidth, seen.captionWidth + seen.titleBarParts) << '"' << message << '"';
    }
}

// The caption alone sets the width of a box whose text is shorter.
TEST(InformationMessageWidth, AShortMessageIsAsWideAsTheCaptionMakesIt) {
    EXPECT_EQ(ShowMessage("x").clientWidth, ShowMessage("").clientWidth);
    EXPECT_EQ(ShowMessage("xx").clientWidth, ShowMessage("").clientWidth);
}

// A line wider than the caption leaves room and narrower than half the
// screen: the text gets its width and a pixel, no more.
TEST(InformationMessageWidth, ALineUpToHalfTheScreenIsAsWideAsItsText) {
    const TShownMessage seen = ShowMessage("Число дешифруемых символов должно быть от 1 до 127!");
    ASSERT_TRUE(seen.shown);
    ASSERT_LT(seen.lineWidth, seen.screenWidth / 2);
    EXPECT_EQ(seen.textWidth, seen.lineWidth + 1);
    EXPECT_GT(seen.clientWidth, ShowMessage("").clientWidth);
}

// Longer: the text wraps at half the screen, no narrower and no wider.
TEST(InformationMessageWidth, ALongerMessageWrapsAtHalfTheScreen) {
    const TShownMessage seen = ShowMessage(Words(200));
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.textWidth, seen.screenWidth / 2);
}

}  // namespace
}  // namespace tarvilon::toolkit
