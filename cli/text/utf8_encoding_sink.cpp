/*
 * Converts each Write piece by piece through one reused buffer, advancing the input position with
 * every piece; a full buffer only means another turn of the loop.
 */
#include "cli/text/utf8_encoding_sink.h"

#include <cerrno>
#include <cstdio>

#include "cli/input/chunk_size.h"
#include "cli/cli_failure.h"

namespace tarvilon::cli {

Utf8EncodingSink::Utf8EncodingSink(ByteSink& utf8, std::string inputName)
    : utf8_(utf8), inputName_(std::move(inputName)), buffer_(kChunkSize) {}

void Utf8EncodingSink::Write(std::span<const unsigned char> bytes) {
    while (!bytes.empty()) {
        const auto step = toUtf8_.Convert(bytes, buffer_);
        position_.PassSingleByte(bytes.first(step.consumed));
        if (step.produced > 0) utf8_.Write(std::span(buffer_).first(step.produced));
        bytes = bytes.subspan(step.consumed);
        // The text before the failing byte is already written and counted, so bytes[0] and the
        // position both belong to that byte.
        if (step.stop == EILSEQ) {
            char text[64];
            std::snprintf(text, sizeof text, "byte 0x%02X has no character in Windows-1251", bytes[0]);
            throw CliFailure(inputName_, position_.Describe() + ": " + text);
        }
    }
}

}  // namespace tarvilon::cli
