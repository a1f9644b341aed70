/*
 * Holds the texts that RunCli prints to standard output for --help and --version. Both end in
 * their own newline, because Print writes a text as it gets it, whereas Report adds one.
 */
#include "cli/program/usage_text.h"

namespace tarvilon::cli {

std::string UsageText() {
    // A raw string: line breaks, indentation and quotes reach the user just as they stand here, so
    // indenting these lines with the code would change the output. A closing parenthesis directly
    // followed by a double quote would end the text early. The options and their rules are stated
    // here by hand and have to be kept in step with ParseCommandLine, as the exit codes have to be
    // with kExitDone, kExitFailure and kExitUsage.
    return R"(Usage: tarvilon-cli encrypt|decrypt [-n N | --count N] [--utf8] [-o FILE | --output FILE] [--no-sync] [INPUT]

Enciphers (encrypt) or deciphers (decrypt) a Windows-1251 text by tarvilon's
substitution: the lowercase Russian letters, the full stop, the comma and the
space become Latin capitals and digits, and back; every other byte stays as it
is. The files are those of the tarvilon window, byte for byte.

INPUT is the file to read; without it, or as "-", standard input is read.

  -o, --output FILE  write to FILE instead of standard output ("-": standard
                     output); an existing FILE is replaced only once the whole
                     result is written, and never when it is the input itself
  -n, --count N      the window's rule for N characters (N from 1 up): the
                     first N characters, the data ending at the end or at a
                     byte 26, padded with byte 26 up to N; exactly N
                     characters are written (with --utf8, in UTF-8 when
                     decrypting). Without it every byte is transformed, 26
                     included
      --utf8         encrypt: the input is UTF-8 text, converted to
                     Windows-1251 first; decrypt: the output is UTF-8 text.
                     A character that cannot be converted is an error naming
                     its line and column, and nothing is written
      --no-sync      do not wait until an output FILE is on the disk before it
                     replaces the old one: much faster for large files, but a
                     system crash soon after may leave it incomplete
  -h, --help         show this help and exit
      --version      show the version and exit

Examples:
  tarvilon-cli encrypt --utf8 -o letter.enc letter.txt
  tarvilon-cli decrypt --utf8 letter.enc
  tarvilon-cli decrypt -n 100 < message.enc > message.txt

Exit status: 0 done, 1 a file or the input failed, 2 the command line is wrong.
)";
}

// The three pieces are joined at compile time, so TARVILON_VERSION has to be a string literal.
std::string VersionText() { return "tarvilon-cli " TARVILON_VERSION "\n"; }

}  // namespace tarvilon::cli
