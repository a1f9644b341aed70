#include "cli/program/usage_text.h"

#include "cli/report/fill_in.h"
#include "cli/report/translate.h"

namespace tarvilon::cli {

// One text a paragraph or an option, so that a translation follows the help
// piece by piece; the commands of the examples are the same in every
// language.
std::string UsageText() {
    // Each text stands on the line after its note to translators, which is
    // where xgettext looks for the note.
    // clang-format off
    std::string text;
    const auto line = [&](const char* words) { text += std::string(words) + "\n"; };
    // TRANSLATORS: the words in capitals may be translated (FILE, INPUT),
    // as in the texts after it; the commands and the options may not. The
    // manual page's synopsis is made from this line.
    line(Translate("Usage: tarvilon-cli encrypt|decrypt [-n N | --count N] [--utf8] [-o FILE | --output FILE] "
                   "[--no-sync] [INPUT]"));
    line("");
    line(Translate("Enciphers (encrypt) or deciphers (decrypt) a Windows-1251 text by tarvilon's\n"
                   "substitution: the lowercase Russian letters, the full stop, the comma and the\n"
                   "space become Latin capitals and digits, and back; every other byte stays as it\n"
                   "is. The files are those of the tarvilon window, byte for byte."));
    line("");
    line(Translate("INPUT is the file to read; without it, or as \"-\", standard input is read."));
    line("");
    // TRANSLATORS: each option's text begins in column 22 and its lines end
    // by column 79; the option stands at the start of the first line as it
    // is. The manual page is made from these texts.
    line(Translate("  -o, --output FILE  write to FILE instead of standard output (\"-\": standard\n"
                   "                     output); an existing FILE is replaced only once the whole\n"
                   "                     result is written, and never when it is the input itself"));
    line(Translate("  -n, --count N      the window's rule for N characters (N from 1 up): the\n"
                   "                     first N characters, the data ending at the end or at a\n"
                   "                     byte 26, padded with byte 26 up to N; exactly N\n"
                   "                     characters are written (with --utf8, in UTF-8 when\n"
                   "                     decrypting). Without it every byte is transformed, 26\n"
                   "                     included"));
    line(Translate("      --utf8         encrypt: the input is UTF-8 text, converted to\n"
                   "                     Windows-1251 first; decrypt: the output is UTF-8 text.\n"
                   "                     A character that cannot be converted is an error naming\n"
                   "                     its line and column, and nothing is written"));
    line(Translate("      --no-sync      do not wait until an output FILE is on the disk before it\n"
                   "                     replaces the old one: much faster for large files, but a\n"
                   "                     system crash soon after may leave it incomplete"));
    line(Translate("  -h, --help         show this help and exit"));
    line(Translate("      --version      show the version and exit"));
    line("");
    line(Translate("Examples:"));
    line("  tarvilon-cli encrypt --utf8 -o letter.enc letter.txt");
    line("  tarvilon-cli decrypt --utf8 letter.enc");
    line("  tarvilon-cli decrypt -n 100 < message.enc > message.txt");
    line("");
    line(Translate("Exit status: 0 done, 1 a file or the input failed, 2 the command line is wrong."));
    return text;
    // clang-format on
}

std::string VersionText() {
    // TRANSLATORS: the program's name and its version number, as they are.
    return FillIn(Translate("tarvilon-cli %s"), {TARVILON_VERSION}) + "\n";
}

}  // namespace tarvilon::cli
