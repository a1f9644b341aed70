#pragma once
// Takes enciphered Windows-1251 bytes and passes on the UTF-8 of their
// decipherment, for decrypting to UTF-8. Every byte has its character, the
// control bytes (26 among them) included, except those that decipher to
// 0x98, which Windows-1251 leaves unassigned: that raises CliFailure naming
// its line and column in the input. The UTF-8 is written straight into the
// room its sink lends.

#include <string>

#include "cli/streams/byte_stream.h"
#include "cli/overlap/chunk_stream.h"
#include "cli/pipeline/utf8_decryption.h"

namespace tarvilon::cli {

class Utf8DecryptingSink final : public ByteSink {
public:
    Utf8DecryptingSink(ChunkSink& utf8, std::string inputName);
    void Write(std::span<const unsigned char> bytes) override;

private:
    ChunkSink& utf8_;
    Utf8Decryption decryption_;  // the position and the failure
};

}  // namespace tarvilon::cli
