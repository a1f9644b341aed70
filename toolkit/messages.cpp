/*
 * Ends error text with a full stop; the unsigned cast keeps Cyrillic bytes above it.
 */
#include "toolkit/messages.h"

namespace tarvilon::toolkit {

std::string ErrorBoxText(const std::string& failureText) {
    std::string text = failureText;
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    return text;
}

}  // namespace tarvilon::toolkit
