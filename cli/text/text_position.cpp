#include "cli/text/text_position.h"

#include <algorithm>

namespace tarvilon::cli {

void TextPosition::PassSingleByte(std::span<const unsigned char> text) {
    // The column needs only what follows the last line break, found from
    // the end; the lines before it are counted in one pass that the compiler
    // can do in vectors.
    std::size_t lineStart = text.size();
    while (lineStart > 0 && text[lineStart - 1] != '\n') --lineStart;
    if (lineStart == 0) {
        charactersInLine_ += text.size();
        return;
    }
    line_ += static_cast<std::uint64_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(lineStart), '\n'));
    charactersInLine_ = text.size() - lineStart;
}

std::string TextPosition::Describe() const {
    return "line " + std::to_string(Line()) + ", column " + std::to_string(Column());
}

}  // namespace tarvilon::cli
