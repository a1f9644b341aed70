#pragma once
// How a stored layout adapts to the screen it is shown on.
//
// A layout is designed at 96 pixels per inch for a window font whose text is
// 13 pixels high. On another screen the window font's character height is
// first scaled by the screen's pixels per inch against 96; then, when the text
// height of that font differs from the height it has at the designed
// resolution, every control's position and size, the fonts that controls set
// themselves, and the client area are scaled by the ratio of the two heights.
// At 96 pixels per inch nothing changes.
//
// The font is whatever the system substitutes for the designed family, so the
// height it is compared with is measured in the same font at the designed
// size: 13 for the designed font, its own text height for a substitute. That
// keeps the designed window at 96 pixels per inch whichever sans the system
// picks, and still grows the layout in whole steps of text height where the
// screen is finer.
//
// Pure arithmetic without Qt, so the rule can be tested on its own.

namespace tarvilon::toolkit {

inline constexpr int kDesignedPixelsPerInch = 96;

// value * numerator / denominator, rounded half away from zero, in 64-bit
// arithmetic so that no intermediate overflows. denominator > 0.
constexpr int MulDiv(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

// Step 1: the window font's character height on a screen of this resolution.
constexpr int WindowFontPixelSize(int designedPixelSize, int pixelsPerInch) {
    return MulDiv(designedPixelSize, pixelsPerInch, kDesignedPixelsPerInch);
}

// A control's place in its parent's client area.
struct TBounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(const TBounds&, const TBounds&) = default;
};

// Step 2: the factor by which the whole layout grows or shrinks.
class TLayoutScale {
public:
    // zeroHeight: the text height of "0" in the window font at this screen's
    // size; designedZeroHeight: the same at the designed resolution.
    constexpr TLayoutScale(int zeroHeight, int designedZeroHeight)
        : numerator_(zeroHeight), denominator_(designedZeroHeight) {
        if (numerator_ <= 0 || denominator_ <= 0) numerator_ = denominator_ = 1;  // nothing measured
    }

    constexpr bool Changes() const { return numerator_ != denominator_; }
    constexpr int Apply(int value) const { return MulDiv(value, numerator_, denominator_); }

    // Scales the edges rather than the width and height, so controls that
    // touched at the designed size still touch.
    constexpr TBounds Apply(const TBounds& b) const {
        const int left = Apply(b.left);
        const int top = Apply(b.top);
        return {left, top, Apply(b.left + b.width) - left, Apply(b.top + b.height) - top};
    }

private:
    int numerator_;
    int denominator_;
};

}  // namespace tarvilon::toolkit
