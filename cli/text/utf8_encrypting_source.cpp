#include "cli/text/utf8_encrypting_source.h"

#include <algorithm>

#include "cli/cli_failure.h"
#include "engine/utf8/utf8_cipher.h"
#include "engine/utf8/utf8_failures.h"

namespace tarvilon::cli {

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
            if (step.stop == Utf8Stop::kInvalid || step.stop == Utf8Stop::kUnmappable)
                throw CliFailure(name_, position_.Describe() + ": " + Utf8FailureText(step, Pending()[0]));
            // Otherwise the rest is the beginning of a character: read on.
        }
        if (inputEnded_) {
            if (!Pending().empty())
                throw CliFailure(name_, position_.Describe() + ": " +
                                            Utf8FailureText({0, 0, Utf8Stop::kIncomplete, 0}, 0));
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
    while (Pending().size() < sizeof kUtf8ByteOrderMark && !inputEnded_) Refill();
    const auto pending = Pending();
    if (pending.size() >= sizeof kUtf8ByteOrderMark &&
        std::equal(std::begin(kUtf8ByteOrderMark), std::end(kUtf8ByteOrderMark), pending.begin()))
        Pass(sizeof kUtf8ByteOrderMark);
    startSeen_ = true;
}

}  // namespace tarvilon::cli
