#pragma once
// Reads UTF-8 text from another source and hands out the encipherment of its
// Windows-1251 form, for encrypting UTF-8 files: one byte per character. A
// leading byte order mark is dropped: it marks the encoding and is no
// character of the text. Invalid UTF-8, or a character that Windows-1251
// lacks, raises CliFailure naming its line and column; only as much input is
// checked as is handed out.

#include <string>

#include "cli/input/byte_stream.h"
#include "cli/input/chunk_size.h"
#include "cli/text/text_position.h"

namespace tarvilon::cli {

class Utf8EncryptingSource final : public ByteSource {
public:
    Utf8EncryptingSource(ByteSource& utf8, std::string name);
    std::size_t Read(std::span<unsigned char> buffer) override;

private:
    std::span<const unsigned char> Pending();
    void Refill();
    void DropByteOrderMark();

    ByteSource& utf8_;
    std::string name_;
    ChunkBuffer buffer_;
    std::size_t start_ = 0;  // unconverted input: buffer_[start_, end_)
    std::size_t end_ = 0;
    bool inputEnded_ = false;
    bool startSeen_ = false;
    // Of the characters handed out: each is one byte, and a line break
    // stays a line break.
    TextPosition position_;
};

}  // namespace tarvilon::cli
