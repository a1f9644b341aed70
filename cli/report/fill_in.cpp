/*
 * Scans the pattern once, left to right, and appends arguments straight to the result, so a "%s"
 * inside a file name is never expanded.
 */
#include "cli/report/fill_in.h"

#include <vector>

namespace tarvilon::cli {

std::string FillIn(std::string_view pattern, std::initializer_list<std::string_view> arguments) {
    const std::vector<std::string_view> given(arguments);
    std::string out;
    std::size_t next = 0;  // the argument a bare "%s" takes
    for (std::size_t i = 0; i < pattern.size();) {
        if (pattern[i] != '%') {
            out += pattern[i++];
            continue;
        }
        if (pattern.substr(i, 2) == "%%") {
            out += '%';
            i += 2;
            continue;
        }
        // "%s" or "%N$s".
        std::size_t end = i + 1, number = 0;
        // Stops once the number exceeds the argument count, so a long run of digits cannot
        // overflow: with two arguments, "%999$s" stops at 9 and stays literal.
        while (end < pattern.size() && pattern[end] >= '0' && pattern[end] <= '9' && number < given.size() + 1)
            number = number * 10 + static_cast<std::size_t>(pattern[end++] - '0');
        const bool numbered = end > i + 1 && end < pattern.size() && pattern[end] == '$';
        if (numbered) ++end;
        const bool place = (numbered || end == i + 1) && end < pattern.size() && pattern[end] == 's';
        const std::size_t index = numbered ? number - 1 : next;
        // Only the percent sign is copied here; scanning resumes right after it.
        if (!place || (numbered && number == 0) || index >= given.size()) {
            out += pattern[i++];
            continue;
        }
        out += given[index];
        // Numbered places leave the counter alone: "%2$s %s" with a, b gives "b a".
        if (!numbered) ++next;
        i = end + 1;
    }
    return out;
}

}  // namespace tarvilon::cli
