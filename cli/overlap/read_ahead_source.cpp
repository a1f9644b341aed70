/*
 * Until kChunkSize bytes have come, Lend reads file_ itself; then ReadAhead takes file_ over and
 * the caller goes through ring_, so file_ has one reader at a time. Consume hands a ring chunk
 * back once it is used up.
 */
#include "cli/overlap/read_ahead_source.h"

#include "cli/overlap/start_thread.h"

namespace tarvilon::cli {

ReadAheadSource::~ReadAheadSource() {
    if (!reader_.joinable()) return;
    // Closing comes before the join: it is what makes Room return empty and ReadAhead leave its
    // loop.
    ring_->Close();
    reader_.join();
}

std::span<const unsigned char> ReadAheadSource::Lend() {
    if (!lent_.empty() || ended_) return lent_;
    if (ring_) {
        const auto next = ring_->Next();
        if (!next) {
            ended_ = true;
            return {};
        }
        lent_ = *next;
        lentFromRing_ = true;
        return lent_;
    }
    const std::size_t got = file_.Read(buffer_.Span());
    lent_ = buffer_.Span().first(got);
    ended_ = got == 0;
    readHere_ += got;
    if (readHere_ >= kChunkSize && !ended_) {
        ring_.emplace(handedBack_);
        // This chunk still lies in buffer_, so lentFromRing_ stays false. Without a thread, the
        // next read tries again.
        if (!StartThread(reader_, [this] { ReadAhead(); })) ring_.reset();
    }
    return lent_;
}

void ReadAheadSource::Consume(std::size_t size) {
    lent_ = lent_.subspan(size);
    if (lent_.empty() && lentFromRing_) {
        lentFromRing_ = false;
        ring_->Emptied();
    }
}

void ReadAheadSource::ReadAhead() {
    try {
        for (;;) {
            const auto room = ring_->Room();
            if (room.empty()) return;  // the caller has stopped
            const std::size_t got = file_.Read(room);
            if (got == 0) break;
            ring_->Fill(got);
        }
        ring_->End();
    } catch (...) {
        ring_->End(std::current_exception());
    }
}

}  // namespace tarvilon::cli
