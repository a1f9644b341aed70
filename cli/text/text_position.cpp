#include "cli/text/text_position.h"

namespace tarvilon::cli {

void TextPosition::PassUtf8(std::span<const unsigned char> text) {
    for (unsigned char b : text) {
        if (b == '\n') {
            ++line_;
            charactersInLine_ = 0;
        } else if ((b & 0xC0) != 0x80) {
            ++charactersInLine_;
        }
    }
}

void TextPosition::PassSingleByte(std::span<const unsigned char> text) {
    for (unsigned char b : text) {
        if (b == '\n') {
            ++line_;
            charactersInLine_ = 0;
        } else {
            ++charactersInLine_;
        }
    }
}

std::string TextPosition::Describe() const {
    return "line " + std::to_string(Line()) + ", column " + std::to_string(Column());
}

}  // namespace tarvilon::cli
