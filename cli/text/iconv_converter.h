#pragma once
// One iconv conversion descriptor, opened for a pair of encodings and closed
// with the object.

#include <iconv.h>

#include <cstddef>
#include <span>

namespace tarvilon::cli {

class IconvConverter {
public:
    // Raises std::runtime_error when the platform lacks the conversion.
    IconvConverter(const char* toEncoding, const char* fromEncoding);
    ~IconvConverter();
    IconvConverter(const IconvConverter&) = delete;
    IconvConverter& operator=(const IconvConverter&) = delete;

    struct Step {
        std::size_t consumed;  // input bytes converted
        std::size_t produced;  // output bytes written
        // 0: all input converted; E2BIG: the output is full; EINVAL: the input
        // ends inside a character; EILSEQ: the input at `consumed` cannot be
        // converted.
        int stop;
    };
    Step Convert(std::span<const unsigned char> input, std::span<unsigned char> output);

private:
    iconv_t descriptor_;
};

}  // namespace tarvilon::cli
