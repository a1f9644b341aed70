// How a form binds its handlers by the names its layout's connections give,
// on a small table form: a click runs the handler its connection names, and
// a handler list that does not match the connections one for one is a fault
// of the program, told at once as std::logic_error rather than a button that
// silently does nothing. Runs against the Qt backend on Linux and the Win32
// backend under wine.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>

#include "tests/support/form_probe.h"
#include "tests/support/small_table_form.h"

namespace tarvilon::toolkit {
namespace {

using test::TSmallTableForm;
using Runs = std::map<std::string, int>;

TEST(FormBinding, AClickRunsTheHandlerItsConnectionNamesAndNoOther) {
    TSmallTableForm form;
    form.BindHandlers({form.Counting("MadeFirstClick"), form.Counting("MadeLastClick")});
    form.Show();
    test::ProcessEvents();

    test::Click(*form.FindControlByName("MadeLast"));
    EXPECT_EQ(form.runs, (Runs{{"MadeLastClick", 1}}));
    test::Click(*form.FindControlByName("MadeFirst"));
    test::Click(*form.FindControlByName("MadeFirst"));
    EXPECT_EQ(form.runs, (Runs{{"MadeLastClick", 1}, {"MadeFirstClick", 2}}));
}

struct MismatchCase {
    const char* name;
    std::function<void(TSmallTableForm&)> bind;
    const char* failure;  // what the logic error says
};

void PrintTo(const MismatchCase& c, std::ostream* out) { *out << c.name; }

class FormBindingMismatchTest : public testing::TestWithParam<MismatchCase> {};

TEST_P(FormBindingMismatchTest, IsALogicError) {
    TSmallTableForm form;
    try {
        GetParam().bind(form);
        ADD_FAILURE() << "bound without complaint";
    } catch (const std::logic_error& failure) {
        EXPECT_STREQ(failure.what(), GetParam().failure);
    }
}

INSTANTIATE_TEST_SUITE_P(
    SmallTable, FormBindingMismatchTest,
    testing::Values(MismatchCase{"AConnectionWithoutItsHandler",
                                 [](TSmallTableForm& f) { f.BindHandlers({f.Counting("MadeFirstClick")}); },
                                 "SmallTableForm has no handler MadeLastClick"},
                    // A handler nothing runs: a misspelt or stale name in the program,
                    // or a connection lost from the layout.
                    MismatchCase{"AHandlerNoConnectionNames",
                                 [](TSmallTableForm& f) {
                                     f.BindHandlers({f.Counting("MadeFirstClick"), f.Counting("MadeSecondClick"),
                                                     f.Counting("MadeLastClick")});
                                 },
                                 "no connection of SmallTableForm names the handler MadeSecondClick"},
                    MismatchCase{"AMisspeltHandler",
                                 [](TSmallTableForm& f) {
                                     f.BindHandlers({f.Counting("MadeFirstClick"), f.Counting("MadelastClick")});
                                 },
                                 "no connection of SmallTableForm names the handler MadelastClick"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvilon::toolkit
