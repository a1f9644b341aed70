#include "cli/text/utf8_decrypting_sink.h"

#include "cli/cli_failure.h"
#include "engine/utf8/utf8_cipher.h"
#include "engine/utf8/utf8_failures.h"

namespace tarvilon::cli {

namespace {

// Room asked for at a time: the vector path writes 32 bytes a step, and a
// chunk's last few bytes are left rather than filled one character at a time.
constexpr std::size_t kRoomWanted = 64;

}  // namespace

Utf8DecryptingSink::Utf8DecryptingSink(ChunkSink& utf8, std::string inputName)
    : utf8_(utf8), inputName_(std::move(inputName)) {}

void Utf8DecryptingSink::Write(std::span<const unsigned char> bytes) {
    while (!bytes.empty()) {
        const Utf8Step step = DecryptToUtf8(bytes, utf8_.Room(kRoomWanted));
        position_.PassSingleByte(bytes.first(step.consumed));
        utf8_.Fill(step.produced);
        bytes = bytes.subspan(step.consumed);
        if (step.stop == Utf8Stop::kUnassigned)
            throw CliFailure(inputName_, position_.Describe() + ": " + Utf8FailureText(step, bytes[0]));
    }
}

}  // namespace tarvilon::cli
