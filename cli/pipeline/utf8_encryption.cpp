#include "cli/pipeline/utf8_encryption.h"

#include <algorithm>

#include "cli/report/cli_failure.h"
#include "cli/report/utf8_failures.h"

namespace tarvilon::cli {

std::span<const unsigned char> Utf8Encryption::Take(std::span<const unsigned char> bytes, bool inputEnd) {
    std::span<const unsigned char> chunk = bytes;
    if (atStart_) {
        const auto mark = MarkAtStart(chunk, inputEnd);
        if (!mark) return chunk.first(0);  // all of it carried, to see more of the start
        chunk = chunk.subspan(*mark);
    }
    if (inputEnd) return chunk;
    return chunk.first(WholeCharacters(chunk));
}

std::optional<std::size_t> Utf8Encryption::MarkAtStart(std::span<const unsigned char> start, bool inputEnd) {
    // The mark needs its three bytes, which may come in reads of their own.
    const std::size_t seen = std::min(start.size(), sizeof kUtf8ByteOrderMark);
    const bool markSoFar =
        std::equal(start.begin(), start.begin() + static_cast<std::ptrdiff_t>(seen), kUtf8ByteOrderMark);
    if (markSoFar && seen < sizeof kUtf8ByteOrderMark && !inputEnd) return std::nullopt;
    atStart_ = false;
    return markSoFar && seen == sizeof kUtf8ByteOrderMark ? seen : 0;
}

std::size_t Utf8Encryption::WholeCharacters(std::span<const unsigned char> bytes) {
    // A leading byte within the last three, with fewer bytes after it than
    // it announces, starts the character cut off.
    for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const unsigned char b = bytes[bytes.size() - back];
        if ((b & 0xC0) == 0x80) continue;  // a continuation byte
        const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        return length > back ? bytes.size() - back : bytes.size();
    }
    return bytes.size();
}

StagePiece Utf8Encryption::Convert(std::span<const unsigned char> utf8, std::span<unsigned char> cipher,
                                   bool last) const {
    StagePiece piece;
    piece.step = EncryptFromUtf8(utf8, cipher);
    piece.characters = piece.step.produced;
    piece.end.PassSingleByte(cipher.first(piece.step.produced));
    piece.failing = piece.step.consumed < utf8.size() ? utf8[piece.step.consumed] : 0;
    // A character left unfinished by the end of a chunk that Take cut is
    // followed by a byte that continues no character (else Take would have
    // left it whole for the next chunk): it is invalid, as a conversion of
    // both would find. Only at the input's end is it cut off.
    if (piece.step.stop == Utf8Stop::kIncomplete && !last) piece.step.stop = Utf8Stop::kInvalid;
    return piece;
}

void Utf8Encryption::Passed(const StagePiece& piece) {
    delivered_.PassPosition(piece.end);
    if (piece.step.stop == Utf8Stop::kDone || piece.step.stop == Utf8Stop::kOutputFull) return;
    throw CliFailure(inputName_, PositionText(delivered_) + ": " + Utf8FailureText(piece.step, piece.failing));
}

}  // namespace tarvilon::cli
