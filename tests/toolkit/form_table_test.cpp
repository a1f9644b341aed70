// The form table generated from Unit1.ui: what each backend builds the main
// window from. The backends' own tests check their windows against it.

#include "form_Unit1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string_view>
#include <vector>

namespace tarvilon::toolkit {
namespace {

// One control as Unit1.ui is expected to give it, written out by hand rather than taken from the
// generated table. A deliberate change to the layout therefore has to be repeated in these values
// before the tests pass again.
struct ControlCase {
    TControlKind kind;
    std::string_view name;
    TBounds bounds;
    std::string_view text;
    TFontLayout font;  // the window font where the control sets none
    bool ownFont;
    bool handCursor;
    bool autoSize;
};

// GoogleTest finds this by argument-dependent lookup when it prints the pair a test runs on, so a
// failure shows the control's name instead of the raw bytes of the struct.
void PrintTo(const ControlCase& c, std::ostream* out) { *out << c.name; }

constexpr TFontLayout kWindowFont{"MS Sans Serif", 11, false, false, false, TCharset::kDefault, TFontKind::kSansSerif};
constexpr TFontLayout kButtonFont{"Palatino Linotype", 19, true, true, false, TCharset::kRussian, TFontKind::kSerif};
constexpr TFontLayout kLabelFont{"Times New Roman", 16, true, false, true, TCharset::kRussian, TFontKind::kSerif};

// The number in each pair is the control's index in the table's control list, which ties an
// expected control to its position as well as to its values.
class FormTableControlTest : public testing::TestWithParam<std::pair<std::size_t, ControlCase>> {};

TEST_P(FormTableControlTest, AsDesignedInCreationOrder) {
    const auto& [index, expected] = GetParam();
    // An assertion rather than an expectation: it ends the test here, so a table with too few
    // controls is not indexed past its end.
    ASSERT_LT(index, form_Unit1::kLayout.controls.size());
    const TControlLayout& control = form_Unit1::kLayout.controls[index];
    EXPECT_EQ(control.kind, expected.kind);
    EXPECT_EQ(control.name, expected.name);
    EXPECT_EQ(control.bounds, expected.bounds);
    EXPECT_EQ(control.text, expected.text);
    // Checked apart from the font, because a control without its own font carries the window
    // font's values, and this flag decides whether the size is scaled later.
    EXPECT_EQ(control.ownFont, expected.ownFont);
    EXPECT_EQ(control.font, expected.font);
    EXPECT_EQ(control.handCursor, expected.handCursor);
    EXPECT_EQ(control.autoSize, expected.autoSize);
}

// The pairs follow the order of making, which is not the tab order: Label3 is made second yet is
// no tab stop. The last argument names each case after its control, so the names must stay unique
// and usable as test names.
INSTANTIATE_TEST_SUITE_P(
    Unit1, FormTableControlTest,
    testing::Values(
        std::pair{0u,
                  ControlCase{TControlKind::kBevel, "Bevel1", {8, 8, 297, 49}, "", kWindowFont, false, false, false}},
        std::pair{1u, ControlCase{TControlKind::kLabel,
                                  "Label3",
                                  {8, 64, 251, 19},
                                  "количество шифруемых символов",
                                  kLabelFont,
                                  true,
                                  false,
                                  true}},
        std::pair{
            2u,
            ControlCase{
                TControlKind::kButton, "Button1", {16, 16, 137, 33}, "шифровать", kButtonFont, true, true, false}},
        std::pair{3u,
                  ControlCase{TControlKind::kEdit, "Edit1", {264, 64, 41, 21}, "", kWindowFont, false, false, false}},
        std::pair{
            4u,
            ControlCase{
                TControlKind::kButton, "Button2", {160, 16, 137, 33}, "дешифровать", kButtonFont, true, true, false}}),
    [](const auto& info) { return std::string(info.param.second.name); });

TEST(FormTable, TheWindowAsDesigned) {
    const TFormLayout& form = form_Unit1::kLayout;
    EXPECT_EQ(form.className, "TForm1");
    EXPECT_EQ(form.name, "Form1");
    EXPECT_EQ(form.caption, "тарвилон");
    EXPECT_EQ(form.icon, ":/tarvilon.png");
    EXPECT_EQ(form.left, 388);
    EXPECT_EQ(form.top, 264);
    EXPECT_EQ(form.clientWidth, 313);
    EXPECT_EQ(form.clientHeight, 91);
    EXPECT_EQ(form.font, kWindowFont);
    // The cases for single controls cover indexes 0 to 4 and would still pass with a sixth control
    // added at the end; this count would not.
    EXPECT_EQ(form.controls.size(), 5u);
    EXPECT_EQ(form.controls[1].buddy, "Edit1");  // the count box is named by its label
}

TEST(FormTable, TabOrderAndConnections) {
    const std::vector<std::string_view> tabOrder(form_Unit1::kLayout.tabOrder.begin(),
                                                 form_Unit1::kLayout.tabOrder.end());
    // Bevel1 and Label3 are absent, since the keyboard does not stop at them.
    EXPECT_EQ(tabOrder, (std::vector<std::string_view>{"Button1", "Edit1", "Button2"}));
    std::vector<std::pair<std::string_view, std::string_view>> connections;
    for (const TConnectionLayout& c : form_Unit1::kLayout.connections) connections.emplace_back(c.sender, c.handler);
    EXPECT_EQ(connections, (std::vector<std::pair<std::string_view, std::string_view>>{{"Button1", "Button1Click"},
                                                                                       {"Button2", "Button2Click"}}));
}

TEST(FormTable, ALabelThatSizesItselfTakesItsTextsSizeAtItsScaledPlace) {
    const TControlLayout& label = form_Unit1::kLayout.controls[1];
    const TLayoutScale grown(16, 13);
    // The place scales, 8 * 16 / 13 = 9.8 to 10 and 64 * 16 / 13 = 78.8 to 79, while the measured
    // text size of 300 by 22 is taken as it is.
    EXPECT_EQ(PlacedBounds(label, grown, 300, 22), (TBounds{10, 79, 300, 22}));
    const TControlLayout& button = form_Unit1::kLayout.controls[2];
    // A button does not size itself, so the same text size is ignored and its designed bounds are
    // scaled.
    EXPECT_EQ(PlacedBounds(button, grown, 300, 22), grown.Apply(button.bounds));
    EXPECT_EQ(PlacedBounds(button, TLayoutScale(13, 13), 0, 0), button.bounds);
}

TEST(FormTable, OwnFontsGrowWithTheLayoutTheWindowFontIsAlreadyScaled) {
    const TLayoutScale grown(16, 13);
    EXPECT_EQ(ControlFontPixelSize(form_Unit1::kLayout.controls[2], grown, 14), 23);  // 19 * 16 / 13
    // Edit1 uses the window font, so the 14 passed in comes back unchanged; scaling it once more
    // would give 17.
    EXPECT_EQ(ControlFontPixelSize(form_Unit1::kLayout.controls[3], grown, 14), 14);
}

}  // namespace
}  // namespace tarvilon::toolkit
