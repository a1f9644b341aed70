#include "toolkit/placement.h"

#include <gtest/gtest.h>

namespace tarvilon::toolkit {
namespace {

TEST(DialogPlacement, CentredAcrossAndAThirdDown) {
    // 1024 x 768 screen, 424 x 300 dialog: 300 free across, 468 free down.
    EXPECT_EQ(DialogTopLeft(TBounds{0, 0, 1024, 768}, 424, 300), (TPoint{300, 156}));
}

TEST(DialogPlacement, OnTheScreenOfTheWindowNotTheFirst) {
    // A second screen to the right of the first, with a panel on top.
    EXPECT_EQ(DialogTopLeft(TBounds{1920, 30, 1280, 994}, 480, 394), (TPoint{2320, 230}));
}

TEST(DialogPlacement, ADialogLargerThanTheScreenKeepsItsCornerOnIt) {
    EXPECT_EQ(DialogTopLeft(TBounds{100, 50, 400, 300}, 800, 600), (TPoint{100, 50}));
}

}  // namespace
}  // namespace tarvilon::toolkit
