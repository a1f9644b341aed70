/*
 * Moves bytes one at a time through a single buffer that serves both directions: reading refills
 * it once position_ reaches length_, writing fills it up to length_ and flushes it. Reset and
 * Rewrite choose the direction, first dropping whatever was open, unwritten bytes included. Only
 * Close commits an output.
 */
#include "runtime/text_file.h"

#include <span>

#include "runtime/system/exceptions.h"
#include "runtime/system/retry_on_interrupt.h"
#include "runtime/system/descriptors.h"
#include "runtime/system/input_file.h"
#include "runtime/system/last_call.h"
#include "runtime/system/write_until_done.h"

namespace tarvilon {

TextFile::~TextFile() { ReleaseDescriptor(); }

void TextFile::ReleaseDescriptor() noexcept {
    if (output_) {
        output_.reset();  // closes, and keeps the old file when not committed
    } else if (fd_ >= 0) {
        // The descriptor is released even when close reports a failure, so it
        // is never retried.
        CloseDescriptor(os_, fd_);
    }
    fd_ = -1;
    mode_ = Mode::kClosed;
    position_ = length_ = 0;
    fileEnded_ = false;
    writeFailure_.reset();
}

void TextFile::Reset(const std::string& name) {
    ReleaseDescriptor();
    fd_ = OpenInputFile(os_, name);
    // Set last: if the open throws, the stream stays closed.
    mode_ = Mode::kReading;
}

void TextFile::Rewrite(const std::string& name) {
    ReleaseDescriptor();
    output_ = std::make_unique<ReplacingFile>(os_, name);
    fd_ = output_->Descriptor();
    mode_ = Mode::kWriting;
}

void TextFile::FillIfEmpty() {
    if (position_ < length_ || fileEnded_) return;
    const std::ptrdiff_t got = RetryOnInterrupt([&] { return ReadSome(os_, fd_, buffer_.data(), buffer_.size()); });
    if (got < 0) throw LastCallFailure();
    position_ = 0;
    length_ = static_cast<std::size_t>(got);
    fileEnded_ = got == 0;
}

bool TextFile::Eof() {
    FillIfEmpty();
    // Unless fileEnded_ is set, the fill left a byte at position_, so the index is valid; a 26
    // there is not consumed and ends every later read too.
    return fileEnded_ || buffer_[position_] == kEndOfData;
}

unsigned char TextFile::Read() {
    if (Eof()) return kEndOfData;
    return buffer_[position_++];
}

void TextFile::Write(unsigned char byte) {
    // The 129th byte flushes the 128 waiting, then lands at index 0.
    if (length_ == buffer_.size()) Flush();
    buffer_[length_++] = byte;
}

void TextFile::Flush() {
    try {
        WriteAll(os_, fd_, std::span(buffer_).first(length_));
    } catch (const EInOutError& failure) {
        length_ = 0;  // what waited is discarded
        writeFailure_ = failure;
        throw;
    }
    length_ = 0;
}

void TextFile::Close() {
    if (mode_ == Mode::kClosed) return;
    if (mode_ == Mode::kWriting) {
        // A later flush may have succeeded and left a gap, so the remembered failure rules out the
        // commit; it is copied because ReleaseDescriptor clears it.
        if (writeFailure_) {
            const EInOutError failure = *writeFailure_;
            ReleaseDescriptor();
            throw failure;
        }
        try {
            Flush();
            output_->Commit();
        } catch (...) {
            ReleaseDescriptor();
            throw;
        }
        ReleaseDescriptor();
        return;
    }
    // Taken out of fd_ so that ReleaseDescriptor only resets the state and the close below can
    // report its result.
    int fd = fd_;
    fd_ = -1;
    ReleaseDescriptor();
    // An interrupted close still released the descriptor and lost nothing.
    if (CloseDescriptor(os_, fd) != 0 && !LastCallInterrupted()) throw LastCallFailure();
}

}  // namespace tarvilon
