#pragma once
// Reads UTF-8 text from another source and hands it out in Windows-1251, for
// encrypting UTF-8 files. A leading byte order mark is dropped: it marks the
// encoding and is no character of the text. Invalid UTF-8, or a character
// that Windows-1251 lacks, raises CliFailure naming its line and column; only
// as much input is checked as is handed out.

#include <string>
#include <vector>

#include "cli/input/byte_stream.h"
#include "cli/text/iconv_converter.h"
#include "cli/text/text_position.h"

namespace tarvilon::cli {

class Utf8DecodingSource final : public ByteSource {
public:
    Utf8DecodingSource(ByteSource& utf8, std::string name);
    std::size_t Read(std::span<unsigned char> buffer) override;

private:
    std::span<const unsigned char> Pending() const;
    void Refill();
    void DropByteOrderMark();
    [[noreturn]] void FailAtPending();

    ByteSource& utf8_;
    std::string name_;
    IconvConverter toWindows1251_{"CP1251", "UTF-8"};
    std::vector<unsigned char> buffer_;
    std::size_t start_ = 0;  // unconverted input: buffer_[start_, end_)
    std::size_t end_ = 0;
    bool inputEnded_ = false;
    bool startSeen_ = false;
    TextPosition position_;
};

}  // namespace tarvilon::cli
