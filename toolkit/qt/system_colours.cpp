/*
 * Blends two colours of the given palette channel by channel in integers, keeping nothing between
 * calls, so a changed palette needs a new call.
 */
#include "toolkit/qt/system_colours.h"

namespace tarvilon::toolkit::qt {
namespace {

constexpr int kHighlightParts = 1;
constexpr int kWindowParts = 3;

int Mix(int highlight, int window) {
    constexpr int parts = kHighlightParts + kWindowParts;
    // Half the divisor rounds to nearest: 51 over 153 gives (51 + 459 + 2) / 4 = 128, not 127.
    return (highlight * kHighlightParts + window * kWindowParts + parts / 2) / parts;
}

}  // namespace

QColor GradientInactiveCaption(const QPalette& palette) {
    constexpr QPalette::ColorGroup group = QPalette::Inactive;
    const QColor highlight = palette.color(group, QPalette::Highlight).toRgb();
    const QColor window = palette.color(group, QPalette::Window).toRgb();
    return QColor(Mix(highlight.red(), window.red()), Mix(highlight.green(), window.green()),
                  Mix(highlight.blue(), window.blue()));
}

}  // namespace tarvilon::toolkit::qt
