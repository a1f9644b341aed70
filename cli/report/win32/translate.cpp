// The command line's words on Windows, which has no gettext: the catalogues
// of po/ are built into the program (catalogue_table.h), and the user's
// display language chooses one, as Windows' own programs choose theirs.
#include "cli/report/translate.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <string>
#include <vector>

#include "cli/report/win32/catalogue_table.h"

namespace tarvilon::cli {
namespace {

const Catalogue* chosen = nullptr;

// The user's display languages, the preferred first; where the system cannot
// list them, the one it shows.
std::vector<std::wstring> UsersLanguages() {
    std::vector<std::wstring> languages;
    ULONG count = 0, size = 0;
    if (::GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) && size > 0) {
        std::wstring names(size, L'\0');
        if (::GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size)) {
            for (const wchar_t* name = names.c_str(); *name; name += std::wcslen(name) + 1)
                languages.emplace_back(name);
        }
    }
    if (languages.empty()) {
        wchar_t name[LOCALE_NAME_MAX_LENGTH];
        if (::LCIDToLocaleName(MAKELCID(::GetUserDefaultUILanguage(), SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0) >
            0)
            languages.emplace_back(name);
    }
    return languages;
}

// "ru" of "ru-RU".
bool IsLanguage(std::wstring_view name, const char* language) {
    const std::wstring_view primary = name.substr(0, name.find(L'-'));
    const std::size_t length = std::strlen(language);
    if (primary.size() != length) return false;
    for (std::size_t i = 0; i < length; ++i)
        if (std::towlower(primary[i]) != static_cast<wchar_t>(language[i])) return false;
    return true;
}

}  // namespace

const char* LookUp(const Catalogue& catalogue, const char* text) {
    const auto entry =
        std::lower_bound(catalogue.entries.begin(), catalogue.entries.end(), text,
                         [](const CatalogueEntry& e, const char* t) { return std::strcmp(e.english, t) < 0; });
    if (entry == catalogue.entries.end() || std::strcmp(entry->english, text) != 0) return text;
    return entry->translated;
}

const Catalogue* CatalogueFor(std::span<const std::wstring_view> languages) {
    for (const std::wstring_view language : languages) {
        if (IsLanguage(language, "en")) return nullptr;  // the program's own
        for (const Catalogue& catalogue : kCatalogues)
            if (IsLanguage(language, catalogue.language)) return &catalogue;
    }
    return nullptr;
}

void UseUsersLanguage() {
    const std::vector<std::wstring> languages = UsersLanguages();
    const std::vector<std::wstring_view> views(languages.begin(), languages.end());
    chosen = CatalogueFor(views);
}

const char* Translate(const char* text) { return chosen ? LookUp(*chosen, text) : text; }

}  // namespace tarvilon::cli
