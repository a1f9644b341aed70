/*
 * Holds one iconv descriptor from construction to destruction; each Convert call runs it once over
 * the caller's spans and reports how far it came.
 */
#include "cli/text/iconv_converter.h"

#include <cerrno>
#include <stdexcept>
#include <string>

namespace tarvilon::cli {

IconvConverter::IconvConverter(const char* toEncoding, const char* fromEncoding)
    : descriptor_(iconv_open(toEncoding, fromEncoding)) {
    // iconv_open signals failure with -1, not null; throwing here keeps the destructor from
    // closing it.
    if (descriptor_ == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error(std::string("the system cannot convert ") + fromEncoding + " to " + toEncoding);
}

IconvConverter::~IconvConverter() { iconv_close(descriptor_); }

IconvConverter::Step IconvConverter::Convert(std::span<const unsigned char> input,
                                             std::span<unsigned char> output) {
    // iconv takes non-const input pointers but does not write through them.
    char* in = const_cast<char*>(reinterpret_cast<const char*>(input.data()));
    char* out = reinterpret_cast<char*>(output.data());
    std::size_t inLeft = input.size(), outLeft = output.size();
    const std::size_t result = iconv(descriptor_, &in, &inLeft, &out, &outLeft);
    const int stop = result == static_cast<std::size_t>(-1) ? errno : 0;
    // iconv lowers both counts even when it stops early: 10 input bytes with 3 left give 7
    // consumed.
    return {input.size() - inLeft, output.size() - outLeft, stop};
}

}  // namespace tarvilon::cli
