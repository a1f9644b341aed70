#include "toolkit/qt/system_colours.h"

#include <gtest/gtest.h>

namespace tarvilon::toolkit::qt {
namespace {

QPalette Scheme(QColor window, QColor inactiveHighlight) {
    QPalette palette(QColor(Qt::gray), window);
    palette.setColor(QPalette::Active, QPalette::Highlight, Qt::red);  // must not matter
    palette.setColor(QPalette::Inactive, QPalette::Highlight, inactiveHighlight);
    return palette;
}

TEST(GradientInactiveCaption, IsAPaleTintOfTheInactiveSelectionOverTheWindow) {
    // A light scheme with a blue selection gives a pale blue.
    EXPECT_EQ(GradientInactiveCaption(Scheme(QColor(240, 240, 240), QColor(48, 140, 198))), QColor(192, 215, 230));
    // A grey classic scheme with a grey selection stays grey.
    EXPECT_EQ(GradientInactiveCaption(Scheme(QColor(192, 192, 192), QColor(128, 128, 128))), QColor(176, 176, 176));
}

TEST(GradientInactiveCaption, FollowsADarkScheme) {
    const QColor caption = GradientInactiveCaption(Scheme(QColor(40, 40, 40), QColor(40, 90, 160)));
    EXPECT_EQ(caption, QColor(40, 53, 70));
    EXPECT_LT(caption.lightness(), 80);  // dark, so light window text stays readable
}

}  // namespace
}  // namespace tarvilon::toolkit::qt
