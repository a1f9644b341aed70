#pragma once
// The bytes the tests of a count from a pipe or a socket give and expect, on
// either system (input_peek_test.cpp, win32/input_peek_test.cpp).

#include <algorithm>
#include <cstddef>
#include <optional>

#include "engine/fast_transform.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::test {

// Bytes that tell every place from its neighbours, none of them 26 but the
// one at `endOfData`.
inline Bytes InputOf(std::size_t size, std::optional<std::size_t> endOfData) {
    Bytes input(size);
    for (std::size_t i = 0; i < size; ++i) input[i] = static_cast<unsigned char>(27 + i % 229);
    if (endOfData) input[*endOfData] = 26;
    return input;
}

// What the count writes: the data (up to the count, or up to the 26 before
// it), enciphered and padded with 26 to the count.
inline Bytes CountedOutput(const Bytes& input, std::size_t data, std::size_t count) {
    const Bytes plain(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(std::min(data, count)));
    Bytes expected(plain.size());
    FastTransform(plain, expected, TCipherDirection::cdEncrypt);
    expected.resize(count, 26);
    return expected;
}

}  // namespace tarvilon::test
