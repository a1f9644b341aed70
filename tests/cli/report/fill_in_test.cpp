// A translated pattern's places: in order, numbered in another order, a
// percent sign, and a place a broken translation names without an argument,
// which shows as written rather than losing a name.

#include <gtest/gtest.h>

#include "cli/report/fill_in.h"

namespace tarvilon::cli {
namespace {

TEST(FillInTest, PutsEachArgumentInItsPlaceAsItIs) {
    const struct {
        const char* pattern;
        std::string filled;
    } cases[] = {
        {"one input file at most, but %s follows %s", "one input file at most, but 'b' follows 'a'"},
        {"после %2$s указан ещё %1$s", "после 'a' указан ещё 'b'"},
        {"%1$s, %1$s", "'b', 'b'"},
        {"100%% of %s", "100% of 'b'"},
        {"no places", "no places"},
        {"%s %s %s", "'b' 'a' %s"},
        {"%3$s and %0$s", "%3$s and %0$s"},
        {"%d, %", "%d, %"},
        {"%s", "'b'"},
    };
    for (const auto& c : cases) EXPECT_EQ(FillIn(c.pattern, {"'b'", "'a'"}), c.filled) << c.pattern;
    // An argument's own percent signs and places are never read.
    EXPECT_EQ(FillIn("%s: %s", {"50%s", "%1$s"}), "50%s: %1$s");
}

}  // namespace
}  // namespace tarvilon::cli
