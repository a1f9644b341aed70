// The main window's layout as the toolkit's backend builds it from the form
// table of Unit1.ui, read back from the system's own window objects: where
// the window stands and how large it is, each control's place, size, font
// (with its family's kind) and cursor, and the tab order; and a small table
// whose tab order is not the order its controls are made in. The same cases
// run against the Qt backend on Linux and the Win32 backend under wine, so
// both make one window from the one layout.

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "form_Unit1.h"
#include "tests/support/form_probe.h"
#include "tests/support/layout_form.h"
#include "tests/support/small_table_form.h"

namespace tarvilon::toolkit {
namespace {

using test::ShownBounds;
using test::TShownFont;

TShownFont Designed(const TFontLayout& font) {
    return {std::string(font.family), font.pixelSize, font.bold, font.italic, font.underline, font.kind};
}

class FormFromTableTest : public testing::Test {
protected:
    void SetUp() override {
        form_ = std::make_unique<test::TLayoutForm>();
        form_->Show();
        test::ProcessEvents();
    }
    void TearDown() override {
        form_.reset();
        test::ProcessEvents();
    }

    std::unique_ptr<test::TLayoutForm> form_;
};

// At 96 pixels per inch, where the layout scaling rule changes nothing.
TEST_F(FormFromTableTest, TheWindowStandsWhereTheLayoutSaysAsLargeAsItSays) {
    const TFormLayout& layout = form_Unit1::kLayout;
    EXPECT_EQ(test::ShownWindow(*form_), (TBounds{layout.left, layout.top, layout.clientWidth, layout.clientHeight}));
    EXPECT_EQ(test::ShownWindowFont(*form_), Designed(layout.font));
}

TEST_F(FormFromTableTest, TheTabOrderIsTheLayouts) {
    const std::vector<std::string> designed(form_Unit1::kLayout.tabOrder.begin(), form_Unit1::kLayout.tabOrder.end());
    EXPECT_EQ(test::ShownTabOrder(*form_), designed);
}

// The main window's layout makes its controls in tab order, so it cannot
// tell the two orders apart; the small table's tab order is the order of
// making turned back to front.
TEST(SmallTableFormTest, TheTabOrderAndTheFirstFocusAreTheLayoutsNotTheOrderOfMaking) {
    test::TSmallTableForm form;
    form.Show();
    ASSERT_TRUE(test::WaitUntilActive(form));
    const std::vector<std::string> designed(std::begin(test::small_table::kTabOrder),
                                            std::end(test::small_table::kTabOrder));
    ASSERT_EQ(designed, (std::vector<std::string>{"MadeLast", "MadeThird", "MadeSecond", "MadeFirst"}));
    EXPECT_EQ(test::ShownTabOrder(form), designed);

    // The keyboard starts on the first step and Tab goes round in order.
    EXPECT_EQ(test::FocusedControl(form), "MadeLast");
    std::vector<std::string> visited;
    for (std::size_t i = 0; i < designed.size(); ++i) {
        test::PressTab(form);
        visited.push_back(test::FocusedControl(form));
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"MadeThird", "MadeSecond", "MadeFirst", "MadeLast"}));
}

class ControlFromTableTest : public FormFromTableTest, public testing::WithParamInterface<std::size_t> {};

TEST_P(ControlFromTableTest, PlaceSizeFontAndCursorAreTheLayouts) {
    const TControlLayout& layout = form_Unit1::kLayout.controls[GetParam()];
    const TControl* control = form_->FindControlByName(layout.name);
    ASSERT_TRUE(control);
    const test::TShownSize text = test::ShownTextSize(*control);
    // A label that sizes itself is as large as its text in its font.
    EXPECT_EQ(ShownBounds(*control), PlacedBounds(layout, TLayoutScale(1, 1), text.width, text.height));
    if (layout.autoSize) {
        EXPECT_GT(text.width, 0);
        EXPECT_GT(text.height, 0);
    }
    // Its own font, or the window font.
    EXPECT_EQ(test::ShownFont(*control), Designed(layout.ownFont ? layout.font : form_Unit1::kLayout.font));
    EXPECT_EQ(test::ShowsHandCursor(*control), layout.handCursor);
}

INSTANTIATE_TEST_SUITE_P(Unit1, ControlFromTableTest,
                         testing::Range<std::size_t>(0, form_Unit1::kLayout.controls.size()),
                         [](const auto& info) { return std::string(form_Unit1::kLayout.controls[info.param].name); });

}  // namespace
}  // namespace tarvilon::toolkit
