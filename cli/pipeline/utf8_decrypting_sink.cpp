#include "cli/pipeline/utf8_decrypting_sink.h"

namespace tarvilon::cli {

namespace {

// Room asked for at a time: the vector path writes 32 bytes a step, and a
// chunk's last few bytes are left rather than filled one character at a time.
constexpr std::size_t kRoomWanted = 64;

}  // namespace

Utf8DecryptingSink::Utf8DecryptingSink(ChunkSink& utf8, std::string inputName)
    : utf8_(utf8), decryption_(std::move(inputName)) {}

void Utf8DecryptingSink::Write(std::span<const unsigned char> bytes) {
    while (!bytes.empty()) {
        const Utf8Decryption::Piece piece = Utf8Decryption::Convert(bytes, utf8_.Room(kRoomWanted));
        utf8_.Fill(piece.step.produced);
        bytes = bytes.subspan(piece.step.consumed);
        decryption_.Passed(piece);
    }
}

}  // namespace tarvilon::cli
