/*
 * Convert leaves the object unchanged and counts a piece's position from the piece's own start;
 * Passed adds these up in delivered_, so it needs the pieces in input order. The two counting
 * methods measure finished UTF-8 by its character starts.
 */
#include "cli/pipeline/utf8_decryption.h"

#include <algorithm>

#include "cli/report/cli_failure.h"
#include "cli/report/utf8_failures.h"

namespace tarvilon::cli {
namespace {

// The output is valid UTF-8: every byte that is no continuation byte starts
// a character.
bool StartsCharacter(unsigned char b) { return (b & 0xC0) != 0x80; }

}  // namespace

StagePiece Utf8Decryption::Convert(std::span<const unsigned char> cipher, std::span<unsigned char> utf8, bool) const {
    StagePiece piece;
    piece.step = DecryptToUtf8(cipher, utf8);
    piece.characters = piece.step.consumed;
    piece.end.PassSingleByte(cipher.first(piece.step.consumed));
    piece.failing = piece.step.stop == Utf8Stop::kUnassigned ? cipher[piece.step.consumed] : 0;
    return piece;
}

void Utf8Decryption::Passed(const StagePiece& piece) {
    // Moved first, so that the failure names the byte the piece stopped at, not the piece's start.
    delivered_.PassPosition(piece.end);
    if (piece.step.stop == Utf8Stop::kUnassigned)
        throw CliFailure(inputName_, PositionText(delivered_) + ": " + Utf8FailureText(piece.step, piece.failing));
}

std::size_t Utf8Decryption::CharactersIn(std::span<const unsigned char> utf8) const {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), StartsCharacter));
}

std::size_t Utf8Decryption::BytesOfCharacters(std::span<const unsigned char> utf8, std::size_t characters) const {
    std::size_t starts = 0;
    // The start that follows the wanted characters is the cut: in D0 90 41, one character gives 2,
    // two give the whole size.
    for (std::size_t i = 0; i < utf8.size(); ++i)
        if (StartsCharacter(utf8[i]) && starts++ == characters) return i;
    return utf8.size();
}

}  // namespace tarvilon::cli
