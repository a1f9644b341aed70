/*
 * Turns a stopped conversion step into the phrase for its error message, adding the failing byte
 * or code point where the reason has one.
 */
#include "engine/utf8/utf8_failures.h"

#include <cstdio>

#include "engine/substitution_maps.h"

namespace tarvilon {

std::string Utf8FailureText(const Utf8Step& step, unsigned char failing) {
    // The longest text, for U+10FFFF, takes 43 characters and the terminator.
    char text[64];
    switch (step.stop) {
        case Utf8Stop::kInvalid:
            std::snprintf(text, sizeof text, "invalid UTF-8 (byte 0x%02X)", failing);
            return text;
        case Utf8Stop::kUnmappable:
            std::snprintf(text, sizeof text, "character U+%04lX has no Windows-1251 form",
                          static_cast<unsigned long>(step.codePoint));
            return text;
        case Utf8Stop::kUnassigned:
            // Names the deciphered byte; 0x98 is outside the pairing and so stays 0x98.
            std::snprintf(text, sizeof text, "byte 0x%02X has no character in Windows-1251", DecryptChar(failing));
            return text;
        case Utf8Stop::kIncomplete:
            return "incomplete UTF-8 character at the end";
        case Utf8Stop::kDone:
        case Utf8Stop::kOutputFull:
            break;
    }
    return "conversion stopped";
}

}  // namespace tarvilon
