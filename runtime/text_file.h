#pragma once
// A text stream over one file, read or written one byte at a time.
//
// Reading: bytes come back as they are (CR and LF are ordinary). The data ends
// at the end of the file or at the first byte 26; a read there returns 26 and
// stays there, and Eof() tells so without consuming anything.
//
// Writing: bytes wait in a 128-byte buffer that goes to the file when a byte is
// written while 128 wait, and at Close(). A failed write discards what waited.
//
// Sharing: while a stream has a file open, others may read it but nobody may
// open it for writing. Every open stream holds a read lock on its file; opening
// for writing first needs a write lock, which fails while anyone holds the file
// open through a stream. So creating an output over a still-open input fails and
// the input keeps every byte: the output is cut to length 0 only once the lock
// is held.
//
// Every failure raises EInOutError with the errno of the failed call. A stream
// never leaks its descriptor: a failed open or close leaves it closed.

#include <array>
#include <cstddef>
#include <string>

#include "runtime/os_calls.h"

namespace tarvilon {

class TextFile {
public:
    static constexpr std::size_t kBufferSize = 128;
    static constexpr unsigned char kEndOfData = 26;

    explicit TextFile(OsCalls& os = SystemOsCalls()) : os_(os) {}
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Opens an existing file for reading.
    void Reset(const std::string& name);
    // Creates the file for writing, or cuts an existing regular file to length
    // 0; a device such as /dev/full is opened as it is.
    void Rewrite(const std::string& name);

    unsigned char Read();
    bool Eof();
    void Write(unsigned char byte);

    // Writes what waits, then closes. The descriptor is released even when
    // writing or closing fails; the first failure is raised.
    void Close();

    // Closes without writing what waits and without reporting anything: the
    // way out after another failure.
    void Discard() noexcept { ReleaseDescriptor(); }

    bool IsOpen() const { return mode_ != Mode::kClosed; }

private:
    enum class Mode { kClosed, kReading, kWriting };

    void FillIfEmpty();
    void Flush();
    void ReleaseDescriptor() noexcept;
    [[noreturn]] void FailAndRelease(int errorCode);

    OsCalls& os_;
    int fd_ = -1;
    Mode mode_ = Mode::kClosed;
    std::array<unsigned char, kBufferSize> buffer_{};
    std::size_t position_ = 0;  // next byte to read
    std::size_t length_ = 0;    // bytes held (read ahead, or waiting to be written)
    bool fileEnded_ = false;    // a read of the file returned nothing
};

}  // namespace tarvilon
