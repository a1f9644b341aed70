// The information message's layout rule, from what a backend measures to
// where the box's parts stand. The measures are those the two backends
// report: Qt's Windows style at 96 dpi (margin 11, spacing 6, a 77 x 26
// button, the caption's room 120 beside the caption inside the margins) and
// Win32 under wine (margin and gap 12, a 75 x 23 button, three caption
// buttons of 20 and 24 more beside the caption).

#include "toolkit/message_layout.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tarvilon::toolkit {

void PrintTo(const TBounds& b, std::ostream* out) {
    *out << b.left << ',' << b.top << ' ' << b.width << 'x' << b.height;
}
void PrintTo(const TSize& s, std::ostream* out) { *out << s.width << 'x' << s.height; }

namespace {

constexpr TMessageMeasures QtMeasures(int textWidth, int screenWidth = 800) {
    return {.captionWidth = 69,
            .captionFurniture = 120 + 2 * 11,
            .textWidth = textWidth,
            .icon = {32, 32},
            .button = {77, 26},
            .margin = 11,
            .gap = 6,
            .screenWidth = screenWidth};
}

constexpr TMessageMeasures Win32Measures(int textWidth, int screenWidth = 800) {
    return {.captionWidth = 56,
            .captionFurniture = 3 * 20 + 24,
            .textWidth = textWidth,
            .icon = {32, 32},
            .button = {75, 23},
            .margin = 12,
            .gap = 12,
            .screenWidth = screenWidth};
}

// A text that, wrapped at a width, takes as many lines as that width goes
// into its unwrapped width.
struct TWrappedText {
    int textWidth;
    int lineHeight;
    int operator()(int width) const { return lineHeight * ((textWidth + width - 1) / width); }
};

struct LayoutCase {
    std::string name;
    TMessageMeasures measures;
    int lineHeight;
    TSize client;
    TBounds iconCell;
    TBounds text;
    TBounds textCell;
    TBounds button;
};

std::ostream& operator<<(std::ostream& out, const LayoutCase& c) { return out << c.name; }

class MessageLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(MessageLayoutTest, PlacesEveryPart) {
    const LayoutCase& c = GetParam();
    const TMessageBoxLayout layout = LayOutMessageBox(c.measures, TWrappedText{c.measures.textWidth, c.lineHeight});
    EXPECT_EQ(layout.client, c.client);
    EXPECT_EQ(layout.icon, (TBounds{c.measures.margin, c.measures.margin, 32, 32}));
    EXPECT_EQ(layout.iconCell, c.iconCell);
    EXPECT_EQ(layout.text, c.text);
    EXPECT_EQ(layout.textCell, c.textCell);
    EXPECT_EQ(layout.button, c.button);
}

INSTANTIATE_TEST_SUITE_P(Measures, MessageLayoutTest,
                         testing::Values(
                             // As wide as the caption needs; the text takes the width, centred
                             // down beside the icon in Win32's terms, its cell as tall as the icon.
                             LayoutCase{"QtShortTextAsWideAsTheCaption",
                                        QtMeasures(7),
                                        15,
                                        {211, 86},
                                        {11, 11, 32, 32},
                                        {49, 19, 151, 15},
                                        {49, 11, 151, 32},
                                        {67, 49, 77, 26}},
                             LayoutCase{"Win32ShortTextAsWideAsTheCaption",
                                        Win32Measures(7),
                                        12,
                                        {140, 91},
                                        {12, 12, 32, 32},
                                        {56, 22, 72, 12},
                                        {56, 12, 72, 32},
                                        {33, 56, 75, 23}},
                             // One line wider than the caption: the text's width and a pixel.
                             LayoutCase{"QtOneLineWiderThanTheCaption",
                                        QtMeasures(226),
                                        15,
                                        {287, 86},
                                        {11, 11, 32, 32},
                                        {49, 19, 227, 15},
                                        {49, 11, 227, 32},
                                        {105, 49, 77, 26}},
                             // An odd pixel left beside the button goes to its left.
                             LayoutCase{"QtOddPixelLeftOfTheButton",
                                        QtMeasures(165),
                                        15,
                                        {226, 86},
                                        {11, 11, 32, 32},
                                        {49, 19, 166, 15},
                                        {49, 11, 166, 32},
                                        {75, 49, 77, 26}},
                             // Wider than half the screen: wrapped there, the row as tall as the
                             // text, the button under it.
                             LayoutCase{"QtWrappedAtHalfTheScreen",
                                        QtMeasures(8000),
                                        14,
                                        {460, 334},
                                        {11, 11, 32, 280},
                                        {49, 11, 400, 280},
                                        {49, 11, 400, 280},
                                        {192, 297, 77, 26}},
                             LayoutCase{"Win32TwoLinesWrappedAtHalfASmallScreen",
                                        Win32Measures(284, 560),
                                        12,
                                        {348, 91},
                                        {12, 12, 32, 32},
                                        {56, 16, 280, 24},
                                        {56, 12, 280, 32},
                                        {137, 56, 75, 23}},
                             LayoutCase{"Win32TallerThanTheIcon",
                                        Win32Measures(2000, 800),
                                        12,
                                        {468, 119},
                                        {12, 12, 32, 60},
                                        {56, 12, 400, 60},
                                        {56, 12, 400, 60},
                                        {197, 84, 75, 23}},
                             // A screen too narrow to halve still wraps at a width of one, and
                             // the caption still widens the box.
                             LayoutCase{"QtNoScreenWidth",
                                        QtMeasures(226, 1),
                                        15,
                                        {211, 86},
                                        {11, 11, 32, 32},
                                        {49, 12, 151, 30},
                                        {49, 11, 151, 32},
                                        {67, 49, 77, 26}}),
                         [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

// The client area a window system gives the box may be a pixel short of
// what it asked for: the row of the icon and the text gives it up, the text
// never narrower than its lines; the button stays under the row, in the middle.
TEST(MessageLayoutFitted, ThePixelShortComesOutOfTheRow) {
    const TMessageBoxLayout layout = LayOutMessageBox(QtMeasures(7), TWrappedText{7, 15});
    const TMessageBoxLayout fitted = FittedTo(layout, {210, 85});
    EXPECT_EQ(fitted.client, (TSize{210, 85}));
    EXPECT_EQ(fitted.iconCell, (TBounds{11, 11, 32, 31}));
    EXPECT_EQ(fitted.textCell, (TBounds{49, 11, 150, 31}));
    EXPECT_EQ(fitted.button, (TBounds{67, 48, 77, 26}));
    EXPECT_EQ(FittedTo(layout, layout.client), layout);
}

TEST(MessageLayoutFitted, TheTextKeepsTheWidthOfItsLines) {
    const TMessageBoxLayout layout = LayOutMessageBox(QtMeasures(165), TWrappedText{165, 15});
    const TMessageBoxLayout fitted = FittedTo(layout, {225, 85});
    EXPECT_EQ(fitted.textCell, (TBounds{49, 11, 166, 31}));
    EXPECT_EQ(fitted.button, (TBounds{74, 48, 77, 26}));
}

// In the middle of the work area, frame included.
TEST(MessageLayoutPlace, TheOuterBoxInTheMiddleOfTheWorkArea) {
    const TMessageBoxLayout layout = LayOutMessageBox(QtMeasures(7), TWrappedText{7, 15});
    EXPECT_EQ(layout.TopLeft(TBounds{0, 0, 800, 800}, 4, 4), (TPoint{292, 355}));
    EXPECT_EQ(layout.TopLeft(TBounds{800, 30, 1280, 994}, 2, 21), (TPoint{1333, 473}));
}

}  // namespace
}  // namespace tarvilon::toolkit
