#include "cli/pipeline/utf8_decryption.h"

#include "cli/report/cli_failure.h"
#include "engine/utf8/utf8_failures.h"

namespace tarvilon::cli {

Utf8Decryption::Piece Utf8Decryption::Convert(std::span<const unsigned char> cipher, std::span<unsigned char> utf8) {
    Piece piece;
    piece.step = DecryptToUtf8(cipher, utf8);
    piece.end.PassSingleByte(cipher.first(piece.step.consumed));
    piece.unassigned = piece.step.stop == Utf8Stop::kUnassigned ? cipher[piece.step.consumed] : 0;
    return piece;
}

void Utf8Decryption::Passed(const Piece& piece) {
    delivered_.PassPosition(piece.end);
    if (piece.step.stop == Utf8Stop::kUnassigned)
        throw CliFailure(inputName_, delivered_.Describe() + ": " + Utf8FailureText(piece.step, piece.unassigned));
}

}  // namespace tarvilon::cli
