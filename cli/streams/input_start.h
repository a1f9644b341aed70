#pragma once
// The first bytes an input gave, kept as they came, for a look at what kind
// of text it is (cli/report/utf8_text_hint.h). Told of every read through the
// input's FdSource, by whichever thread reads (one at a time, as for the
// progress line, progress_line.h); looked at once every reader has ended.

#include <array>
#include <cstddef>
#include <span>

#include "cli/report/utf8_text_hint.h"

namespace tarvilon::cli {

class InputStart {
public:
    static constexpr std::size_t kKept = kUtf8TextLookedAt;  // all the look takes

    void See(std::span<const unsigned char> read) noexcept;
    std::span<const unsigned char> Bytes() const { return std::span(bytes_).first(size_); }

private:
    std::array<unsigned char, kKept> bytes_{};
    std::size_t size_ = 0;
};

}  // namespace tarvilon::cli
