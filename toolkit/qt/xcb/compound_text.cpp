#include "toolkit/qt/xcb/compound_text.h"

#include <QList>

#include <optional>

namespace tarvilon::toolkit::qt {
namespace {

constexpr char kCyrillicRight[] = "\x1b-L";  // ISO 8859-5 as the right half
constexpr char kUtf8Start[] = "\x1b%G";
constexpr char kUtf8End[] = "\x1b%@";

// The ISO 8859-5 byte of a Cyrillic letter: U+0401..U+045F but for the
// three that code page gives to other characters.
std::optional<char> Iso8859_5(char32_t c) {
    if (c < 0x0401 || c > 0x045F || c == 0x040D || c == 0x0450 || c == 0x045D) return std::nullopt;
    return static_cast<char>(c - 0x0360);
}

}  // namespace

QByteArray CompoundText(const QString& text) {
    QByteArray out;
    enum class Right { kLatin1, kCyrillic } right = Right::kLatin1;  // what the right half is now
    bool inUtf8 = false;
    for (const uint code : text.toUcs4()) {
        const auto c = static_cast<char32_t>(code);
        const std::optional<char> cyrillic = Iso8859_5(c);
        const bool direct = c < 0x80 || cyrillic || (c >= 0xA0 && c < 0x100);
        if (inUtf8 && direct) {
            out += kUtf8End;
            inUtf8 = false;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);  // the left half is ASCII throughout
        } else if (cyrillic) {
            if (right != Right::kCyrillic) out += kCyrillicRight;
            right = Right::kCyrillic;
            out += *cyrillic;
        } else if (c >= 0xA0 && c < 0x100) {
            if (right != Right::kLatin1) out += "\x1b-A";  // Latin-1 as the right half
            right = Right::kLatin1;
            out += static_cast<char>(c);
        } else {
            if (!inUtf8) out += kUtf8Start;
            inUtf8 = true;
            out += QString::fromUcs4(&c, 1).toUtf8();
        }
    }
    if (inUtf8) out += kUtf8End;
    return out;
}

}  // namespace tarvilon::toolkit::qt
