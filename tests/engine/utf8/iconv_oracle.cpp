/*
 * Converts between UTF-8 and CP1251 with iconv, applies the substitution byte by byte, and
 * compares the outcome with that of another conversion. Encryption substitutes after iconv,
 * decryption before it. Both turn iconv's errno into a stop reason. The converters are
 * function-local statics reused by later calls, so each conversion first resets its descriptor.
 */
#include "tests/engine/utf8/iconv_oracle.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "engine/substitution_maps.h"

namespace tarvilon::test {
namespace {

class Iconv {
public:
    Iconv(const char* to, const char* from) : descriptor_(iconv_open(to, from)) {
        // iconv_open signals failure with -1, not null. Throwing here means the destructor never
        // runs, so iconv_close never gets that value.
        if (descriptor_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
    }
    ~Iconv() { iconv_close(descriptor_); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    struct Result {
        std::vector<unsigned char> output;
        std::size_t consumed;
        int error;  // 0, EILSEQ or EINVAL
    };
    Result Convert(std::span<const unsigned char> input) {
        iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);  // a fresh state
        // Four bytes for each input byte cover the worst case, ASCII to UTF-32, so the output
        // cannot run out; the 16 keep the buffer non-empty for empty input.
        std::vector<unsigned char> output(input.size() * 4 + 16);
        char* in = const_cast<char*>(reinterpret_cast<const char*>(input.data()));
        char* out = reinterpret_cast<char*>(output.data());
        std::size_t inLeft = input.size(), outLeft = output.size();
        const int error = iconv(descriptor_, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1) ? errno : 0;
        output.resize(output.size() - outLeft);
        return {std::move(output), input.size() - inLeft, error};
    }

private:
    iconv_t descriptor_;
};

Iconv& Utf8To1251() {
    static Iconv converter("CP1251", "UTF-8");
    return converter;
}
Iconv& Utf8ToUtf32() {
    // Naming the byte order keeps iconv from writing a byte order mark, which would be taken for
    // the first character.
    static Iconv converter("UTF-32LE", "UTF-8");
    return converter;
}
Iconv& Windows1251ToUtf8() {
    static Iconv converter("UTF-8", "CP1251");
    return converter;
}

}  // namespace

OracleStep OracleEncryptFromUtf8(std::span<const unsigned char> utf8) {
    auto result = Utf8To1251().Convert(utf8);
    for (unsigned char& b : result.output) b = EncryptChar(b);
    OracleStep step{std::move(result.output), Utf8Stop::kDone, result.consumed, 0};
    if (result.error == EINVAL) step.stop = Utf8Stop::kIncomplete;
    if (result.error == EILSEQ) {
        const auto rest = utf8.subspan(result.consumed);
        // Four bytes hold the longest UTF-8 character. They may also hold the start of the next,
        // so the error is ignored and only the first four output bytes count: D0 80 gives 00 04 00
        // 00, which is U+0400.
        const auto one = Utf8ToUtf32().Convert(rest.first(std::min<std::size_t>(rest.size(), 4)));
        if (one.output.size() >= 4) {
            step.stop = Utf8Stop::kUnmappable;
            step.codePoint = one.output[0] | one.output[1] << 8 | one.output[2] << 16 | one.output[3] << 24;
        } else {
            step.stop = Utf8Stop::kInvalid;
        }
    }
    return step;
}

OracleStep OracleDecryptToUtf8(std::span<const unsigned char> cipher) {
    std::vector<unsigned char> plain(cipher.begin(), cipher.end());
    for (unsigned char& b : plain) b = DecryptChar(b);
    auto result = Windows1251ToUtf8().Convert(plain);
    OracleStep step{std::move(result.output), Utf8Stop::kDone, result.consumed, 0};
    if (result.error == EILSEQ) step.stop = Utf8Stop::kUnassigned;
    return step;
}

bool IconvCompletesACharacter(std::span<const unsigned char> start) {
    for (std::size_t length = start.size() + 1; length <= 4; ++length) {
        for (int next = 0x80; next <= 0xBF; ++next) {
            std::vector<unsigned char> bytes(start.begin(), start.end());
            bytes.push_back(static_cast<unsigned char>(next));
            // Only the second byte of a character has lead-dependent limits, so trying every value
            // for the next byte and 0x80 for the rest is enough: E0 succeeds as E0 A0 80, while E0
            // 80 never does. Four or more bytes skip the loop and give false.
            bytes.resize(length, 0x80);
            const auto one = Utf8ToUtf32().Convert(bytes);
            if (one.error == 0 && one.output.size() == 4) return true;
        }
    }
    return false;
}

std::string CompareWithOracle(const Utf8Step& step, std::span<const unsigned char> output, const OracleStep& oracle,
                              std::span<const unsigned char> input) {
    const auto got = output.first(step.produced);
    char text[200];
    if (step.consumed != oracle.consumed || step.codePoint != oracle.codePoint) {
        std::snprintf(text, sizeof text, "stopped at byte %zu (U+%04X), the oracle at byte %zu (U+%04X)", step.consumed,
                      static_cast<unsigned>(step.codePoint), oracle.consumed, static_cast<unsigned>(oracle.codePoint));
        return text;
    }
    if (!std::equal(got.begin(), got.end(), oracle.output.begin(), oracle.output.end()))
        return "the output differs from the oracle's (" + std::to_string(got.size()) + " and " +
               std::to_string(oracle.output.size()) + " bytes)";
    if (step.stop == oracle.stop) return "";
    // The positions already agree here, so both stopped at the same bytes. A lone D0 called
    // invalid is still reported, since D0 80 completes it.
    const bool cutOffInvalid = oracle.stop == Utf8Stop::kIncomplete && step.stop == Utf8Stop::kInvalid &&
                               !IconvCompletesACharacter(input.subspan(step.consumed));
    if (cutOffInvalid) return "";
    std::snprintf(text, sizeof text, "stopped for reason %d, the oracle for reason %d", static_cast<int>(step.stop),
                  static_cast<int>(oracle.stop));
    return text;
}

}  // namespace tarvilon::test
