#pragma once
// The --utf8 conversions with the substitution done on the way, in one pass:
// UTF-8 text to the encipherment of its Windows-1251 form, and enciphered
// bytes to the UTF-8 of their decipherment. Plain functions over buffers, no
// platform calls and no exceptions: the callers (the command line's UTF-8
// stages, cli/pipeline/utf8_encryption.h and utf8_decryption.h) keep the
// position and word the errors.
//
// Table-driven, with a vector path for the bulk of Russian text: runs of
// ASCII, of the two-byte letters А..я, Ё and ё and of the quotes « » go a
// vector (16 or 32 bytes) at a time; any other character drops to the
// tables for as far as it reaches. The vector path is one kernel
// (utf8_cipher_kernel.inc) built for each instruction set.
//
// UTF-8 is read strictly (RFC 3629): no overlong forms, no surrogates,
// nothing above U+10FFFF. Each call converts from the start of its input as
// far as it can and says why it stopped; what it converted is final.

#include <cstddef>
#include <span>

namespace tarvilon {

// The UTF-8 of U+FEFF, which marks a text's encoding where it starts: the
// encrypting side drops it there, and only there.
inline constexpr unsigned char kUtf8ByteOrderMark[] = {0xEF, 0xBB, 0xBF};

enum class Utf8Stop : unsigned char {
    kDone,        // the whole input is converted
    kOutputFull,  // the next character's bytes do not fit in the output
    kIncomplete,  // the input ends inside a character, valid so far
    kInvalid,     // the input at `consumed` is no UTF-8
    kUnmappable,  // the character at `consumed` (codePoint) has no Windows-1251 form
    kUnassigned,  // the byte at `consumed` deciphers to 0x98, which Windows-1251 leaves unassigned
};

struct Utf8Step {
    std::size_t consumed;  // input bytes converted: the failing or unfinished character starts here
    std::size_t produced;  // output bytes written
    Utf8Stop stop;
    char32_t codePoint;  // for kUnmappable
};

// UTF-8 in, the enciphered Windows-1251 bytes out (one per character).
Utf8Step EncryptFromUtf8(std::span<const unsigned char> utf8, std::span<unsigned char> cipher);

// Enciphered Windows-1251 bytes in, the UTF-8 of their decipherment out (one
// to three bytes per byte).
Utf8Step DecryptToUtf8(std::span<const unsigned char> cipher, std::span<unsigned char> utf8);

// One way of doing both: the tables alone, or with vectors of an
// instruction set.
struct Utf8CipherVariant {
    const char* name;  // "scalar", "ssse3", ...
    Utf8Step (*encryptFromUtf8)(std::span<const unsigned char>, std::span<unsigned char>);
    Utf8Step (*decryptToUtf8)(std::span<const unsigned char>, std::span<unsigned char>);
};

// Every variant this build holds and this processor runs; the functions
// above use the last. For tests that run them all and for the benchmark.
std::span<const Utf8CipherVariant> Utf8CipherVariants();

}  // namespace tarvilon
