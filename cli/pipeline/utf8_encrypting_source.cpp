#include "cli/pipeline/utf8_encrypting_source.h"

#include <algorithm>

namespace tarvilon::cli {

Utf8EncryptingSource::Utf8EncryptingSource(ChunkSource& utf8, std::string name)
    : utf8_(utf8), encryption_(std::move(name)) {}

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
    while (encryption_.AtStart()) {
        if (const auto mark = encryption_.MarkAtStart(Pending(), inputEnded_))
            Pass(*mark);
        else
            Refill();
    }
    for (;;) {
        if (!Pending().empty()) {
            const Utf8Encryption::Piece piece = Utf8Encryption::Convert(Pending(), out);
            Pass(piece.step.consumed);
            encryption_.Passed(piece);
            // A failure after some output shows on the next call, where the
            // position is that of the failing character.
            if (piece.step.produced > 0) return piece.step.produced;
            // Otherwise, unless the input has ended, the rest is the
            // beginning of a character: read on.
            if (piece.step.stop != Utf8Stop::kIncomplete || inputEnded_) encryption_.Fail(piece);
        } else if (inputEnded_) {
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

}  // namespace tarvilon::cli
