#include "toolkit/layout_scale.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tarvilon::toolkit {
namespace {

struct ScaleCase {
    const char* name;
    int pixelsPerInch;
    int zeroHeightOnScreen;  // what the font measures at the scaled size
    int windowFontPixelSize;
    TBounds button;           // Button1 at 16,16,137,33 after scaling
    int clientWidth;          // of 313
    int buttonFontPixelSize;  // of 19
};

void PrintTo(const ScaleCase& c, std::ostream* out) { *out << c.name; }

class LayoutScaleTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(LayoutScaleTest, ScalesFontThenLayoutByTextHeight) {
    const ScaleCase& c = GetParam();
    EXPECT_EQ(WindowFontPixelSize(11, c.pixelsPerInch), c.windowFontPixelSize);
    const TLayoutScale scale(c.zeroHeightOnScreen, 13);
    EXPECT_EQ(scale.Apply(TBounds{16, 16, 137, 33}), c.button);
    EXPECT_EQ(scale.Apply(313), c.clientWidth);
    EXPECT_EQ(scale.Apply(19), c.buttonFontPixelSize);
    EXPECT_EQ(scale.Changes(), c.zeroHeightOnScreen != 13);
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutScaleTest,
                         testing::Values(
                             // The designed screen: nothing changes.
                             ScaleCase{"at96", 96, 13, 11, {16, 16, 137, 33}, 313, 19},
                             // 120 ppi: the 14-px font measures 16, so everything grows by 16/13.
                             ScaleCase{"at120", 120, 16, 14, {20, 20, 168, 40}, 385, 23},
                             // 144 ppi: 17 px measuring 20.
                             ScaleCase{"at144", 144, 20, 17, {25, 25, 210, 50}, 482, 29},
                             // A screen so close to 96 that the text keeps its height.
                             ScaleCase{"at100", 100, 13, 11, {16, 16, 137, 33}, 313, 19},
                             // A coarser screen shrinks the layout.
                             ScaleCase{"at72", 72, 10, 8, {12, 12, 106, 26}, 241, 15}));

TEST(LayoutScale, ScalesEdgesSoTouchingControlsStillTouch) {
    // Three controls side by side, 137 wide each. By 3/2 a width on its own
    // rounds 205.5 up to 206, which would push each next control one pixel
    // further; scaled edges keep them touching.
    const TLayoutScale scale(3, 2);
    const TBounds first = scale.Apply(TBounds{0, 0, 137, 33});
    const TBounds second = scale.Apply(TBounds{137, 0, 137, 33});
    const TBounds third = scale.Apply(TBounds{274, 0, 137, 33});
    EXPECT_EQ(first.left + first.width, second.left);
    EXPECT_EQ(second.left + second.width, third.left);
    EXPECT_EQ(third.left + third.width, scale.Apply(411));
}

TEST(LayoutScale, NothingMeasuredChangesNothing) {
    EXPECT_FALSE(TLayoutScale(0, 13).Changes());
    EXPECT_FALSE(TLayoutScale(13, 0).Changes());
    EXPECT_EQ(TLayoutScale(0, 0).Apply(313), 313);
}

TEST(MulDiv, RoundsHalfAwayFromZeroWithoutOverflow) {
    EXPECT_EQ(MulDiv(1, 1, 2), 1);
    EXPECT_EQ(MulDiv(-1, 1, 2), -1);
    EXPECT_EQ(MulDiv(10, 1, 3), 3);
    EXPECT_EQ(MulDiv(11, 120, 96), 14);  // 13.75
    EXPECT_EQ(MulDiv(2'000'000'000, 3, 4), 1'500'000'000);
}

}  // namespace
}  // namespace tarvilon::toolkit
