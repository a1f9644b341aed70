#pragma once
// A small form made from a table of its own, for the toolkit's tests on
// either system. Its tab order is the order its controls are made in turned
// back to front, the control made last first, so that neither the order of
// making, nor a turn of it round the ring, nor the pairs of the tab order set
// last to first (which Qt warns of) pass for the layout's tab order; the main
// window's layout cannot show that, as there the two orders agree. Its
// handlers are bound by the test, which sees each run in `runs`.

#include <map>
#include <string>
#include <string_view>

#include "toolkit/form.h"
#include "toolkit/form_layout.h"

namespace tarvilon::test {

namespace small_table {

using toolkit::TCharset;
using toolkit::TControlKind;
using toolkit::TControlLayout;

inline constexpr toolkit::TFontLayout kFont{"MS Sans Serif", 11, false, false, false, TCharset::kDefault};

// Side by side, none overlapping: the order of making decides nothing of
// what lies above what.
inline constexpr TControlLayout kControls[] = {
    {TControlKind::kButton, "MadeFirst", {8, 8, 75, 25}, "made first", false, kFont, false, false, ""},
    {TControlKind::kEdit, "MadeSecond", {88, 10, 41, 21}, "", false, kFont, false, false, ""},
    {TControlKind::kEdit, "MadeThird", {136, 10, 41, 21}, "", false, kFont, false, false, ""},
    {TControlKind::kButton, "MadeLast", {184, 8, 75, 25}, "made last", false, kFont, false, false, ""},
};

inline constexpr std::string_view kTabOrder[] = {"MadeLast", "MadeThird", "MadeSecond", "MadeFirst"};

inline constexpr toolkit::TConnectionLayout kConnections[] = {
    {"MadeFirst", "MadeFirstClick"},
    {"MadeLast", "MadeLastClick"},
};

inline constexpr toolkit::TFormLayout kLayout{
    "TSmallTableForm", "SmallTableForm", "small table", "", 120, 100, 267, 41, kFont,
    kControls,         kTabOrder,        kConnections,
};

}  // namespace small_table

class TSmallTableForm : public toolkit::TForm {
public:
    TSmallTableForm() : TForm(small_table::kLayout) {}

    using TForm::BindHandlers;
    using TForm::THandler;

    // A handler of that name that counts its runs.
    THandler Counting(std::string_view name) {
        return {name, [this, name] { ++runs[std::string(name)]; }};
    }

    std::map<std::string, int> runs;
};

}  // namespace tarvilon::test
