#include "cli/text/utf8_encrypting_source.h"

#include <algorithm>
#include <cstdio>

#include "cli/cli_failure.h"
#include "cli/text/utf8_cipher.h"

namespace tarvilon::cli {
namespace {

constexpr unsigned char kByteOrderMark[] = {0xEF, 0xBB, 0xBF};

}  // namespace

Utf8EncryptingSource::Utf8EncryptingSource(ChunkSource& utf8, std::string name)
    : utf8_(utf8), name_(std::move(name)) {}

std::span<const unsigned char> Utf8EncryptingSource::Pending() const {
    if (joinedStart_ != joinedEnd_) return std::span(joined_).subspan(joinedStart_, joinedEnd_ - joinedStart_);
    return lent_;
}

void Utf8EncryptingSource::Pass(std::size_t size) {
    if (joinedStart_ != joinedEnd_)
        joinedStart_ += size;
    else
        lent_ = lent_.subspan(size);
}

std::size_t Utf8EncryptingSource::Read(std::span<unsigned char> out) {
    if (out.empty()) return 0;
    if (!startSeen_) DropByteOrderMark();
    for (;;) {
        if (!Pending().empty()) {
            const Utf8Step step = EncryptFromUtf8(Pending(), out);
            Pass(step.consumed);
            position_.PassSingleByte(out.first(step.produced));
            // A failure after some output shows on the next call, where the
            // position is that of the failing character.
            if (step.produced > 0) return step.produced;
            char text[64];
            if (step.stop == Utf8Stop::kInvalid) {
                std::snprintf(text, sizeof text, "invalid UTF-8 (byte 0x%02X)", Pending()[0]);
                throw CliFailure(name_, position_.Describe() + ": " + text);
            }
            if (step.stop == Utf8Stop::kUnmappable) {
                std::snprintf(text, sizeof text, "character U+%04lX has no Windows-1251 form",
                              static_cast<unsigned long>(step.codePoint));
                throw CliFailure(name_, position_.Describe() + ": " + text);
            }
            // Otherwise the rest is the beginning of a character: read on.
        }
        if (inputEnded_) {
            if (!Pending().empty())
                throw CliFailure(name_, position_.Describe() + ": incomplete UTF-8 character at the end");
            return 0;
        }
        Refill();
    }
}

void Utf8EncryptingSource::Refill() {
    // What remains is at most the first bytes of one character (or of the
    // byte order mark): they are joined with the bytes that follow them.
    const auto rest = Pending();
    unsigned char kept[sizeof joined_];
    std::copy(rest.begin(), rest.end(), kept);
    const bool joining = joinedStart_ != joinedEnd_;
    joinedStart_ = joinedEnd_ = 0;
    if (!joining) lent_ = {};  // the rest is its end
    if (lent_.empty()) {
        utf8_.Consume(lentSize_);
        lent_ = utf8_.Lend();
        lentSize_ = lent_.size();
        inputEnded_ = lent_.empty();
    }
    if (rest.empty()) return;
    const std::size_t taken = std::min(lent_.size(), sizeof joined_ - rest.size());
    std::copy(kept, kept + rest.size(), joined_);
    std::copy(lent_.begin(), lent_.begin() + static_cast<std::ptrdiff_t>(taken), joined_ + rest.size());
    joinedEnd_ = rest.size() + taken;
    lent_ = lent_.subspan(taken);
}

void Utf8EncryptingSource::DropByteOrderMark() {
    while (Pending().size() < sizeof kByteOrderMark && !inputEnded_) Refill();
    const auto pending = Pending();
    if (pending.size() >= sizeof kByteOrderMark &&
        std::equal(std::begin(kByteOrderMark), std::end(kByteOrderMark), pending.begin()))
        Pass(sizeof kByteOrderMark);
    startSeen_ = true;
}

}  // namespace tarvilon::cli
