// The catalogues built into the Windows program: every translated text is
// found by its English one (the table is in the order the search needs), a
// text without a translation is said in English, and the user's languages
// choose a catalogue in their order, English first meaning English.

#include <gtest/gtest.h>

#include <cstring>
#include <string_view>
#include <vector>

#include "cli/report/win32/catalogue_table.h"

namespace tarvilon::cli {
namespace {

const Catalogue& Russian() {
    for (const Catalogue& catalogue : kCatalogues)
        if (std::string_view(catalogue.language) == "ru") return catalogue;
    throw std::runtime_error("no Russian catalogue built in");
}

TEST(CatalogueLookUpTest, EveryTextIsFoundAndAnUnknownOneIsItself) {
    const Catalogue& russian = Russian();
    ASSERT_GE(russian.entries.size(), 40u);
    for (const CatalogueEntry& entry : russian.entries) {
        // A copy: found by its bytes, not by the table's own pointer.
        const std::string english = entry.english;
        EXPECT_STREQ(LookUp(russian, english.c_str()), entry.translated) << english;
    }
    EXPECT_STREQ(LookUp(russian, "File not found"),
                 "\xD0\xA4\xD0\xB0\xD0\xB9\xD0\xBB \xD0\xBD\xD0\xB5 "
                 "\xD0\xBD\xD0\xB0\xD0\xB9\xD0\xB4\xD0\xB5\xD0\xBD");
    const char* unknown = "no such text";
    EXPECT_EQ(LookUp(russian, unknown), unknown);
    // The .po's header is no text of the program's.
    EXPECT_EQ(std::string_view(LookUp(russian, "")), "");
}

TEST(CatalogueLookUpTest, TheUsersLanguagesChooseInTheirOrder) {
    const Catalogue* russian = &Russian();
    const struct {
        std::vector<std::wstring_view> languages;
        const Catalogue* chosen;
    } cases[] = {
        {{L"ru-RU"}, russian},
        {{L"ru"}, russian},
        {{L"RU-ru"}, russian},
        {{L"uk-UA", L"ru-RU", L"en-US"}, russian},  // no Ukrainian: the next one
        {{L"en-US", L"ru-RU"}, nullptr},            // English first: English
        {{L"en-GB"}, nullptr},
        {{L"de-DE"}, nullptr},
        {{L"rue-UA"}, nullptr},  // Rusyn is not Russian
        {{}, nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(CatalogueFor(c.languages), c.chosen) << c.languages.size();
}

}  // namespace
}  // namespace tarvilon::cli
