#include "cli/text/utf8_decoding_source.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/input/chunk_size.h"
#include "cli/cli_failure.h"

namespace tarvilon::cli {
namespace {

constexpr unsigned char kByteOrderMark[] = {0xEF, 0xBB, 0xBF};
constexpr std::size_t kLongestCharacter = 4;

// Why iconv stopped at the start of `rest`: a valid character Windows-1251
// lacks, or bytes that are not UTF-8. Decoding to UTF-32 tells them apart
// with the platform's own idea of valid UTF-8.
std::string DescribeUnconvertible(std::span<const unsigned char> rest) {
    IconvConverter toUtf32("UTF-32LE", "UTF-8");
    unsigned char utf32[4];
    const auto step = toUtf32.Convert(rest.first(std::min(rest.size(), kLongestCharacter)), utf32);
    char text[64];
    if (step.produced == sizeof utf32) {
        const unsigned long codePoint = utf32[0] | utf32[1] << 8 | utf32[2] << 16 | utf32[3] << 24;
        std::snprintf(text, sizeof text, "character U+%04lX has no Windows-1251 form", codePoint);
    } else {
        std::snprintf(text, sizeof text, "invalid UTF-8 (byte 0x%02X)", rest[0]);
    }
    return text;
}

}  // namespace

Utf8DecodingSource::Utf8DecodingSource(ByteSource& utf8, std::string name)
    : utf8_(utf8), name_(std::move(name)), buffer_(kChunkSize) {}

std::span<const unsigned char> Utf8DecodingSource::Pending() const {
    return std::span<const unsigned char>(buffer_).subspan(start_, end_ - start_);
}

std::size_t Utf8DecodingSource::Read(std::span<unsigned char> out) {
    if (out.empty()) return 0;
    if (!startSeen_) DropByteOrderMark();
    for (;;) {
        if (!Pending().empty()) {
            const auto step = toWindows1251_.Convert(Pending(), out);
            position_.PassUtf8(Pending().first(step.consumed));
            start_ += step.consumed;
            // A failure after some output shows on the next call, where the
            // position is that of the failing character.
            if (step.produced > 0) return step.produced;
            if (step.stop == EILSEQ) FailAtPending();
            // Otherwise the rest is the beginning of a character: read on.
        }
        if (inputEnded_) {
            if (!Pending().empty()) throw CliFailure(name_, position_.Describe() + ": incomplete UTF-8 character at the end");
            return 0;
        }
        Refill();
    }
}

void Utf8DecodingSource::Refill() {
    // What remains is at most the first bytes of one character.
    std::memmove(buffer_.data(), buffer_.data() + start_, end_ - start_);
    end_ -= start_;
    start_ = 0;
    const std::size_t got = utf8_.Read(std::span(buffer_).subspan(end_));
    end_ += got;
    inputEnded_ = got == 0;
}

void Utf8DecodingSource::DropByteOrderMark() {
    while (Pending().size() < sizeof kByteOrderMark && !inputEnded_) Refill();
    const auto pending = Pending();
    if (pending.size() >= sizeof kByteOrderMark &&
        std::equal(std::begin(kByteOrderMark), std::end(kByteOrderMark), pending.begin()))
        start_ += sizeof kByteOrderMark;
    startSeen_ = true;
}

void Utf8DecodingSource::FailAtPending() {
    throw CliFailure(name_, position_.Describe() + ": " + DescribeUnconvertible(Pending()));
}

}  // namespace tarvilon::cli
