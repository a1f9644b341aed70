#pragma once
// Reads UTF-8 text from another source and hands out the encipherment of its
// Windows-1251 form, for encrypting UTF-8 files: one byte per character. A
// leading byte order mark is dropped: it marks the encoding and is no
// character of the text. Invalid UTF-8, or a character that Windows-1251
// lacks, raises CliFailure naming its line and column; only as much input is
// checked as is handed out.
//
// The UTF-8 is converted where its source lends it; only a character cut
// by the end of a lent chunk is put together in a few bytes of its own.

#include <cstddef>
#include <string>

#include "cli/overlap/chunk_stream.h"
#include "cli/pipeline/utf8_encryption.h"
#include "cli/streams/chunk_size.h"

namespace tarvilon::cli {

class Utf8EncryptingSource final : public ByteSource {
public:
    Utf8EncryptingSource(ChunkSource& utf8, std::string name);
    std::size_t Read(std::span<unsigned char> buffer) override;

private:
    // The input not yet converted: the joined bytes while there are any,
    // else what is left of the lent chunk.
    std::span<const unsigned char> Pending() const;
    void Pass(std::size_t size);  // of Pending
    void Refill();

    ChunkSource& utf8_;
    std::span<const unsigned char> lent_;
    std::size_t lentSize_ = 0;  // as Lend gave it, to be consumed
    // A character cut by the end of a lent chunk, joined with the bytes
    // after it: joined_[joinedStart_, joinedEnd_).
    unsigned char joined_[kMostCarried] = {};
    std::size_t joinedStart_ = 0;
    std::size_t joinedEnd_ = 0;
    bool inputEnded_ = false;
    // The mark, the position of the characters handed out and the failures.
    Utf8Encryption encryption_;
};

}  // namespace tarvilon::cli
