#pragma once
// The catalogues of po/ built into the Windows program: po/catalogue_table.py
// makes the table of each language's translated texts at build time.

#include <cstddef>
#include <span>
#include <string_view>

namespace tarvilon::cli {

struct CatalogueEntry {
    const char* english;
    const char* translated;
};

struct Catalogue {
    const char* language;                     // ISO 639 code, as its .po is named: "ru"
    std::span<const CatalogueEntry> entries;  // sorted by the English text's bytes
};

extern const std::span<const Catalogue> kCatalogues;

// `text` in the catalogue, or `text` itself where it has none.
const char* LookUp(const Catalogue& catalogue, const char* text);

// The catalogue of the first of these languages ("ru-RU", "en-US", in the
// user's order of preference) that has one; none for a list in which English
// comes first, or that has none of them.
const Catalogue* CatalogueFor(std::span<const std::wstring_view> languages);

}  // namespace tarvilon::cli
