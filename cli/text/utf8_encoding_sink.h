#pragma once
// Takes Windows-1251 text, passes it on as UTF-8, for decrypting to UTF-8.
// Every byte has its character, the control bytes (26 among them) included,
// except 0x98, which Windows-1251 leaves unassigned: it raises CliFailure
// naming its line and column in the input.

#include <string>
#include <vector>

#include "cli/input/byte_stream.h"
#include "cli/text/iconv_converter.h"
#include "cli/text/text_position.h"

namespace tarvilon::cli {

class Utf8EncodingSink final : public ByteSink {
public:
    Utf8EncodingSink(ByteSink& utf8, std::string inputName);
    void Write(std::span<const unsigned char> bytes) override;

private:
    ByteSink& utf8_;
    std::string inputName_;
    IconvConverter toUtf8_{"UTF-8", "CP1251"};
    std::vector<unsigned char> buffer_;
    TextPosition position_;
};

}  // namespace tarvilon::cli
