#include "engine/utf8/text_position.h"

#include <cstring>

namespace tarvilon {
namespace {

// The line breaks in a text, sixteen bytes at a time: the position is kept
// for every byte a conversion passes, so this runs over all of it.
std::uint64_t CountLineBreaks(std::span<const unsigned char> text) {
    typedef unsigned char Vec __attribute__((vector_size(16)));
    std::uint64_t count = 0;
    std::size_t i = 0;
    while (text.size() - i >= sizeof(Vec)) {
        // Up to 255 vectors into byte counters that cannot overflow.
        Vec counters{};
        for (int n = 0; n < 255 && text.size() - i >= sizeof(Vec); ++n, i += sizeof(Vec)) {
            Vec v;
            std::memcpy(&v, text.data() + i, sizeof v);
            counters -= reinterpret_cast<Vec>(v == '\n');  // a match is -1
        }
        for (std::size_t lane = 0; lane < sizeof(Vec); ++lane) count += counters[lane];
    }
    for (; i < text.size(); ++i) count += text[i] == '\n';
    return count;
}

}  // namespace

void TextPosition::PassSingleByte(std::span<const unsigned char> text) {
    // The column needs only what follows the last line break, found from
    // the end.
    std::size_t lineStart = text.size();
    while (lineStart > 0 && text[lineStart - 1] != '\n') --lineStart;
    if (lineStart == 0) {
        charactersInLine_ += text.size();
        return;
    }
    line_ += CountLineBreaks(text.first(lineStart));
    charactersInLine_ = text.size() - lineStart;
}

void TextPosition::PassPosition(const TextPosition& end) {
    if (end.line_ == 1) {
        charactersInLine_ += end.charactersInLine_;
        return;
    }
    line_ += end.line_ - 1;
    charactersInLine_ = end.charactersInLine_;
}

std::string TextPosition::Describe() const {
    return "line " + std::to_string(Line()) + ", column " + std::to_string(Column());
}

}  // namespace tarvilon
