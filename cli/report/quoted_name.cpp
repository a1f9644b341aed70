#include "cli/report/quoted_name.h"

#include <cstdint>
#include <vector>

#include "engine/utf8/utf8_lead.h"

namespace tarvilon::cli {
namespace {

// One character of a name: a single byte, or a whole UTF-8 sequence.
struct Character {
    std::string_view bytes;
    bool printable;
    bool utf8;  // false: a byte that is no UTF-8
    char32_t code;
};

// What a terminal may act on rather than show: C0 and C1 controls, DEL, the
// Unicode line and paragraph separators and the bidirectional embeddings,
// overrides and isolates (which reorder the rest of the line as shown).
bool DrivesTheTerminal(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

// The length of the well-formed UTF-8 sequence `text` starts with (no
// overlong forms, no surrogates, nothing above U+10FFFF), or 0; `text`
// starts with a byte of 0x80 or more.
std::size_t Utf8SequenceLength(std::string_view text, char32_t& code) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const Utf8Lead lead = kUtf8Leads[byte(0)];
    if (lead.length < 2 || text.size() < lead.length || byte(1) < lead.secondLow || byte(1) > lead.secondHigh) return 0;
    code = byte(0) & (0x7F >> lead.length);
    for (std::size_t i = 1; i < lead.length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    return lead.length;
}

std::vector<Character> Characters(std::string_view name) {
    std::vector<Character> characters;
    while (!name.empty()) {
        const auto lead = static_cast<unsigned char>(name[0]);
        char32_t code = lead;
        std::size_t length = lead < 0x80 ? 1 : Utf8SequenceLength(name, code);
        const bool utf8 = length != 0;
        const bool printable = utf8 && !DrivesTheTerminal(code);
        if (!utf8) length = 1;  // a stray byte stands alone
        characters.push_back({name.substr(0, length), printable, utf8, code});
        name.remove_prefix(length);
    }
    return characters;
}

// Needs quotes in the shell: an ASCII character of the shell's table.
bool IsSpecial(const TShellQuoting& shell, char c, std::size_t index, std::size_t count) {
    const auto in = [c](std::string_view set) { return set.find(c) != std::string_view::npos; };
    return in(shell.special) || (index == 0 && in(shell.specialAtStart)) || (count == 1 && in(shell.specialAlone));
}

// Needs no quotes in the shell: printable characters, none of them special there.
bool NeedsNoQuotes(const TShellQuoting& shell, const std::vector<Character>& characters) {
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const Character& c = characters[i];
        if (!c.printable) return false;
        if (c.bytes.size() == 1 && IsSpecial(shell, c.bytes[0], i, characters.size())) return false;
    }
    return !characters.empty();
}

// A name with an apostrophe and nothing a POSIX shell would expand between
// double quotes reads best as "it's".
bool ReadsBestInDoubleQuotes(const TShellQuoting& shell, const std::vector<Character>& characters) {
    bool apostrophe = false;
    for (const Character& c : characters) {
        if (!c.printable) return false;
        if (c.bytes.size() > 1) continue;
        const char b = c.bytes[0];
        apostrophe = apostrophe || b == '\'';
        const bool special = shell.special.find(b) != std::string_view::npos ||
                             shell.specialAtStart.find(b) != std::string_view::npos ||
                             shell.specialAlone.find(b) != std::string_view::npos;
        if (special && b != ' ' && b != '\'') return false;
    }
    return apostrophe;
}

void AppendEscaped(std::string& out, unsigned char byte) {
    constexpr std::string_view kLetters = "abtnvfr";  // \a (7) to \r (13)
    if (byte >= '\a' && byte <= '\r') {
        out += '\\';
        out += kLetters[byte - '\a'];
        return;
    }
    out += '\\';
    out += static_cast<char>('0' + (byte >> 6));
    out += static_cast<char>('0' + ((byte >> 3) & 7));
    out += static_cast<char>('0' + (byte & 7));
}

// 'text', an apostrophe as '\'' and what cannot be shown as $'\n' or $'\ooo'
// between the quoted parts.
std::string SingleQuoted(const std::vector<Character>& characters) {
    std::string out = "'";
    bool escaping = false;  // inside $'...'
    for (const Character& c : characters) {
        if (!c.printable) {
            if (!escaping) out += "'$'";
            escaping = true;
            for (char b : c.bytes) AppendEscaped(out, static_cast<unsigned char>(b));
        } else if (c.bytes == "'") {
            out += "'\\''";
            escaping = false;
        } else {
            if (escaping) out += "''";
            escaping = false;
            out += c.bytes;
        }
    }
    return out + "'";
}

void AppendHex(std::string& out, std::uint32_t value, int digits) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xF];
}

// "text" as the C runtime splits a command line and cmd leaves it: a quote
// as "", the backslashes before a quote (the closing one too) doubled, others
// as they are; what cannot be shown as <U+001B>, a byte that is no UTF-8 as
// <0xF2>.
std::string DoubleQuoted(const std::vector<Character>& characters) {
    std::string out = "\"";
    std::size_t backslashes = 0;  // the run just written
    for (const Character& c : characters) {
        if (c.bytes == "\"") {
            out.append(backslashes, '\\');
            out += "\"\"";
        } else if (!c.printable) {
            // Every character that drives the terminal lies below U+10000.
            out += c.utf8 ? "<U+" : "<0x";
            AppendHex(out, c.utf8 ? c.code : static_cast<unsigned char>(c.bytes[0]), c.utf8 ? 4 : 2);
            out += '>';
        } else {
            out += c.bytes;
        }
        backslashes = c.bytes == "\\" ? backslashes + 1 : 0;
    }
    out.append(backslashes, '\\');
    return out + "\"";
}

std::string Quoted(std::string_view name, bool always, const TShellQuoting& shell) {
    const std::vector<Character> characters = Characters(name);
    if (!always && NeedsNoQuotes(shell, characters)) return std::string(name);
    switch (shell.marks) {
        case TQuoteMarks::kApostrophes:
            if (ReadsBestInDoubleQuotes(shell, characters)) return "\"" + std::string(name) + "\"";
            return SingleQuoted(characters);
        case TQuoteMarks::kDoubleQuotes:
            return DoubleQuoted(characters);
    }
    return SingleQuoted(characters);
}

}  // namespace

std::string QuotedName(std::string_view name, const TShellQuoting& shell) { return Quoted(name, false, shell); }

std::string QuotedWord(std::string_view word, const TShellQuoting& shell) { return Quoted(word, true, shell); }

}  // namespace tarvilon::cli
