// The command line's words by gettext, from the catalogue tarvilon-cli.mo of
// the locale's language, converted by gettext to the locale's character set.
#include "cli/report/translate.h"

#include <libintl.h>
#include <limits.h>
#include <locale.h>
#include <unistd.h>

#include <string>

namespace tarvilon::cli {
namespace {

constexpr const char* kDomain = "tarvilon-cli";

// The catalogues lie where they are installed beside the program
// (TARVILON_LOCALE_DIR_FROM_PROGRAM from its folder, "../share/locale"), and
// the build puts them at the same place beside the program it builds: the
// program speaks the user's language wherever it is, installed under any
// prefix or in its build folder. Where the program's own file cannot be
// known, the catalogues are looked for where the build would install them.
std::string CatalogueFolder() {
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self);
    if (length <= 0 || length == static_cast<ssize_t>(sizeof self)) return TARVILON_LOCALE_DIR;
    std::string folder(self, static_cast<std::size_t>(length));
    folder.erase(folder.rfind('/') + 1);
    return folder + TARVILON_LOCALE_DIR_FROM_PROGRAM;
}

}  // namespace

void UseUsersLanguage() {
    // The language and the character set of the words are the user's
    // (LANGUAGE, LC_ALL, LC_MESSAGES, LANG; gettext's own rules). Nothing
    // else of the program depends on the locale: names are bytes, the
    // substitution and the UTF-8 conversion are the program's own tables,
    // and numbers are written as in C ("107.5 MiB", never "107,5 MiB") in
    // every locale, which LC_NUMERIC left at "C" keeps so for printf.
    ::setlocale(LC_ALL, "");
    ::setlocale(LC_NUMERIC, "C");
    ::bindtextdomain(kDomain, CatalogueFolder().c_str());
    ::textdomain(kDomain);
}

const char* Translate(const char* text) { return ::gettext(text); }

}  // namespace tarvilon::cli
