/*
 * Writes straight from buffer_ on the caller's thread until kChunkSize bytes are out, then fills
 * ring chunks that WriteBehind writes on writer_. Room and Fill alternate, and a chunk is passed
 * on when it is full, too short for the next request, or when Finish is called.
 */
#include "cli/overlap/write_behind_sink.h"

#include "cli/overlap/start_thread.h"

namespace tarvilon::cli {

WriteBehindSink::~WriteBehindSink() {
    if (!writer_.joinable()) return;
    // What waits is dropped: the thread leaves after the chunk it writes.
    ring_->Close();
    writer_.join();
}

std::span<unsigned char> WriteBehindSink::Room(std::size_t atLeast) {
    if (!ring_) return buffer_.Span();
    // With 10 bytes free and 16 asked for, the chunk goes out part full and a new one is begun.
    if (!chunk_.empty() && chunk_.size() - filled_ < atLeast) PassOn();
    if (chunk_.empty()) {
        chunk_ = ring_->Room();
        filled_ = 0;
        if (chunk_.empty()) RaiseFailure();  // the thread stopped at it
    }
    return chunk_.subspan(filled_);
}

void WriteBehindSink::Fill(std::size_t size) {
    if (size == 0) return;
    if (!ring_) {
        output_.Write(buffer_.Span().first(size));
        writtenHere_ += size;
        if (writtenHere_ >= kChunkSize) {
            ring_.emplace();
            if (!StartThread(writer_, [this] { WriteBehind(); })) ring_.reset();
        }
        return;
    }
    filled_ += size;
    if (filled_ == chunk_.size()) PassOn();
}

void WriteBehindSink::Finish() {
    if (!ring_) return;
    if (!chunk_.empty()) PassOn();
    ring_->End();
    Join();
    if (failure_) std::rethrow_exception(failure_);
}

void WriteBehindSink::PassOn() {
    if (filled_ != 0) ring_->Fill(filled_);
    chunk_ = {};
    filled_ = 0;
}

void WriteBehindSink::Join() {
    if (writer_.joinable()) writer_.join();
}

void WriteBehindSink::RaiseFailure() {
    // The join makes the thread's write to failure_ visible here.
    Join();
    std::rethrow_exception(failure_);
}

void WriteBehindSink::WriteBehind() {
    try {
        while (const auto chunk = ring_->Next()) {
            output_.Write(*chunk);
            ring_->Emptied();
        }
    } catch (...) {
        // Stored before Close, which makes the caller's next Room come back empty and so leads it
        // to failure_.
        failure_ = std::current_exception();
        ring_->Close();
    }
}

}  // namespace tarvilon::cli
