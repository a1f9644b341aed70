#pragma once
// A text stream over one file, read or written one byte at a time.
//
// Reading: bytes come back as they are (CR and LF are ordinary). The data ends
// at the end of the file or at the first byte 26; a read there returns 26 and
// stays there, and Eof() tells so without consuming anything.
//
// Writing: bytes wait in a 128-byte buffer that goes to the file when a byte is
// written while 128 wait, and at Close(). A failed write discards what waited,
// and the output it belonged to is never put in place: Close() raises that
// failure again.
// The file of that name is replaced only at Close(), once every byte is on the
// disk (see replacing_file.h); until then, and after any failure, an existing
// file keeps its bytes.
//
// Sharing: while an input stream has a file open, others may read it but
// nobody may open it for writing (it holds a read lock on the file); while an
// output stream is replacing a file, nobody may open that file through a
// stream at all (it holds a write lock on it from Rewrite() until the new
// file is in place). So creating an output over a still-open input fails at Rewrite(),
// before anything is written, and the input keeps every byte; and a file
// being replaced cannot be opened as an input meanwhile.
//
// Every failure raises EInOutError with the code of the failed call. A stream
// never leaks its descriptor: a failed open or close leaves it closed.

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "runtime/system/exceptions.h"

#include "runtime/system/os_calls.h"
#include "runtime/replacing_file.h"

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
    // Opens the way to writing the file: an existing one is replaced at
    // Close(); a device such as /dev/full is written as it is.
    void Rewrite(const std::string& name);

    unsigned char Read();
    bool Eof();
    void Write(unsigned char byte);

    // Writes what waits, then closes; an output is then complete on disk in
    // place of the old file. The descriptor is released even when writing or
    // closing fails; the first failure is raised, and an old file is kept.
    void Close();

    // Closes without writing what waits and without reporting anything: the
    // way out after another failure. An output's old file is kept.
    void Discard() noexcept { ReleaseDescriptor(); }

    bool IsOpen() const { return mode_ != Mode::kClosed; }

private:
    enum class Mode { kClosed, kReading, kWriting };

    void FillIfEmpty();
    void Flush();
    void ReleaseDescriptor() noexcept;

    OsCalls& os_;
    int fd_ = -1;                            // an output's belongs to output_
    std::unique_ptr<ReplacingFile> output_;  // while writing
    Mode mode_ = Mode::kClosed;
    std::array<unsigned char, kBufferSize> buffer_{};
    std::size_t position_ = 0;                 // next byte to read
    std::size_t length_ = 0;                   // bytes held (read ahead, or waiting to be written)
    bool fileEnded_ = false;                   // a read of the file returned nothing
    std::optional<EInOutError> writeFailure_;  // a failed write: the output is never put in place
};

}  // namespace tarvilon
