#include "toolkit/win32/utf16.h"

#include <optional>

#include "runtime/win32/utf16.h"

namespace tarvilon::toolkit::win32 {
namespace {

constexpr wchar_t kReplacement = 0xFFFD;

bool IsHigh(wchar_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLow(wchar_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Every surrogate that is not half of a pair, as U+FFFD.
std::wstring WithoutLoneSurrogates(std::wstring_view text) {
    std::wstring whole(text);
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (IsHigh(whole[i]) && i + 1 < whole.size() && IsLow(whole[i + 1])) {
            ++i;
        } else if (IsHigh(whole[i]) || IsLow(whole[i])) {
            whole[i] = kReplacement;
        }
    }
    return whole;
}

}  // namespace

std::wstring Utf16(std::string_view utf8) {
    // The program's own texts are UTF-8; one that is not shows as U+FFFD
    // rather than as nothing at all.
    return tarvilon::win32::Utf16FromUtf8(utf8).value_or(std::wstring(1, kReplacement));
}

std::string Utf8(std::wstring_view utf16) {
    if (std::optional<std::string> text = tarvilon::win32::Utf8FromUtf16(utf16)) return *std::move(text);
    return tarvilon::win32::Utf8FromUtf16(WithoutLoneSurrogates(utf16)).value_or(std::string());
}

}  // namespace tarvilon::toolkit::win32
