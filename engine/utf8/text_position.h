#pragma once
// Where in a text the next character stands, as "line 3, column 7": lines
// end at LF (a CR is an ordinary character at the end of its line), columns
// count characters from 1.

#include <cstdint>
#include <span>
#include <string>

namespace tarvilon {

class TextPosition {
public:
    // Moves past single-byte text: every byte is a character. (The UTF-8
    // side is followed through its Windows-1251 form, one byte a character.)
    void PassSingleByte(std::span<const unsigned char> text);
    // Moves past a text whose own end, counted from its start, is `end`: a
    // text's position can so be found apart from what comes before it.
    void PassPosition(const TextPosition& end);

    std::uint64_t Line() const { return line_; }
    std::uint64_t Column() const { return charactersInLine_ + 1; }
    std::string Describe() const;

private:
    std::uint64_t line_ = 1;
    std::uint64_t charactersInLine_ = 0;
};

}  // namespace tarvilon
