#include "cli/report/utf8_failures.h"

#include <cstdio>

#include "cli/report/fill_in.h"
#include "cli/report/translate.h"
#include "engine/substitution_maps.h"

namespace tarvilon::cli {

std::string PositionText(const TextPosition& position) {
    // TRANSLATORS: the line and the column of a character in the input.
    return FillIn(Translate("line %s, column %s"),
                  {std::to_string(position.Line()), std::to_string(position.Column())});
}

std::string Utf8FailureText(const Utf8Step& step, unsigned char failing) {
    char text[16];
    switch (step.stop) {
        case Utf8Stop::kInvalid:
            std::snprintf(text, sizeof text, "%02X", failing);
            // TRANSLATORS: "invalid UTF-8 (byte 0xF2)": the byte in hexadecimal.
            return FillIn(Translate("invalid UTF-8 (byte 0x%s)"), {text});
        case Utf8Stop::kUnmappable:
            std::snprintf(text, sizeof text, "%04lX", static_cast<unsigned long>(step.codePoint));
            // TRANSLATORS: "character U+0101 has no Windows-1251 form".
            return FillIn(Translate("character U+%s has no Windows-1251 form"), {text});
        case Utf8Stop::kUnassigned:
            std::snprintf(text, sizeof text, "%02X", DecryptChar(failing));
            // TRANSLATORS: "byte 0x98 has no character in Windows-1251".
            return FillIn(Translate("byte 0x%s has no character in Windows-1251"), {text});
        case Utf8Stop::kIncomplete:
            return Translate("incomplete UTF-8 character at the end");
        case Utf8Stop::kDone:
        case Utf8Stop::kOutputFull:
            break;
    }
    return Translate("conversion stopped");
}

}  // namespace tarvilon::cli
