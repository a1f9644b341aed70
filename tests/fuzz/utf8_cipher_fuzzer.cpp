// libFuzzer target: the --utf8 conversions, in every variant the processor
// runs, agree with iconv and the maps (tests/engine/utf8/iconv_oracle.h) on any
// input, both ways, and with any room in the output (the first input byte
// picks it), resumed where a full output stopped them.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/utf8/utf8_cipher.h"
#include "tests/engine/utf8/iconv_oracle.h"

namespace {

using tarvilon::Utf8Step;
using tarvilon::Utf8Stop;
using Convert = Utf8Step (*)(std::span<const unsigned char>, std::span<unsigned char>);

// Converts all of `input` through an output of `room` bytes at a time, as
// the program's streams do; the last step says why it ended.
Utf8Step InPieces(Convert convert, std::span<const unsigned char> input, std::size_t room,
                  std::vector<unsigned char>& output) {
    Utf8Step total{0, 0, Utf8Stop::kDone, 0};
    std::vector<unsigned char> piece(room);
    for (;;) {
        const Utf8Step step = convert(input.subspan(total.consumed), piece);
        output.insert(output.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(step.produced));
        total = {total.consumed + step.consumed, total.produced + step.produced, step.stop, step.codePoint};
        // A character longer than the room stops it for good.
        if (step.stop != Utf8Stop::kOutputFull || step.produced == 0) return total;
    }
}

void Check(const char* what, const char* variant, const std::string& difference) {
    if (difference.empty()) return;
    std::fprintf(stderr, "%s, %s: %s\n", what, variant, difference.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t room = 3 + data[0] % 100;  // every character fits
    const std::span<const unsigned char> input(data + 1, size - 1);
    const auto encrypted = tarvilon::test::OracleEncryptFromUtf8(input);
    const auto decrypted = tarvilon::test::OracleDecryptToUtf8(input);
    for (const auto& variant : tarvilon::Utf8CipherVariants()) {
        std::vector<unsigned char> whole(input.size() + 64), pieces;
        Check("encrypting", variant.name,
              tarvilon::test::CompareWithOracle(variant.encryptFromUtf8(input, whole), whole, encrypted, input));
        Check("encrypting in pieces", variant.name,
              tarvilon::test::CompareWithOracle(InPieces(variant.encryptFromUtf8, input, room, pieces), pieces,
                                                encrypted, input));
        whole.assign(input.size() * 3 + 64, 0);
        pieces.clear();
        Check("decrypting", variant.name,
              tarvilon::test::CompareWithOracle(variant.decryptToUtf8(input, whole), whole, decrypted, input));
        Check("decrypting in pieces", variant.name,
              tarvilon::test::CompareWithOracle(InPieces(variant.decryptToUtf8, input, room, pieces), pieces, decrypted,
                                                input));
    }
    return 0;
}
