// The line and column of a text passed in one piece, where its line breaks
// come in long regular runs: the count goes sixteen bytes at a time into a
// byte per lane, which must never wrap however many breaks one lane takes.

#include "engine/utf8/text_position.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tarvilon {
namespace {

using Bytes = std::vector<unsigned char>;

// A line break every `every` bytes, the first at `first`, over `size` bytes;
// the rest letters.
Bytes BreaksEvery(std::size_t size, std::size_t every, std::size_t first) {
    Bytes text(size, 'a');
    for (std::size_t i = first; i < size; i += every) text[i] = '\n';
    return text;
}

Bytes Then(Bytes text, const std::string& more) {
    text.insert(text.end(), more.begin(), more.end());
    return text;
}

// Where the text ends, a byte at a time.
std::string PositionByBytes(const Bytes& text) {
    std::uint64_t line = 1, column = 1;
    for (unsigned char b : text) {
        line += b == '\n';
        column = b == '\n' ? 1 : column + 1;
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

TEST(TextPositionTest, LongRunsOfLineBreaksAreCountedWhole) {
    const struct {
        const char* what;
        Bytes text;
    } cases[] = {
        {"4096 empty lines", Then(Bytes(4096, '\n'), "ab")},
        {"65536 empty lines", Then(Bytes(65536, '\n'), "abc")},
        {"a break in the last lane of 255 vectors in a row", Then(BreaksEvery(255 * 16, 16, 15), "xy")},
        {"a break in the last lane of 256 vectors in a row", Then(BreaksEvery(256 * 16, 16, 15), "xy")},
        {"a break in the same lane of 1000 vectors in a row", Then(BreaksEvery(1000 * 16, 16, 5), "x")},
        {"the same lane, the text ending with a break", BreaksEvery(512 * 16, 16, 15)},
        {"every other lane of 600 vectors", Then(BreaksEvery(600 * 16, 2, 0), "xyz")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TextPosition position;
        position.PassSingleByte(c.text);
        EXPECT_EQ(position.Describe(), PositionByBytes(c.text));
    }
}

}  // namespace
}  // namespace tarvilon
