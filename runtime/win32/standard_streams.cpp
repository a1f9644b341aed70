// Windows: the C library's descriptors over Win32 handles; consoles take
// UTF-16.
#include "runtime/system/standard_streams.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>

#include "runtime/win32/utf16.h"

namespace tarvilon {
namespace {

// The console writes at most this many characters per call comfortably.
constexpr std::size_t kConsoleChunk = 8192;

void WriteToConsole(HANDLE console, std::wstring_view text) {
    while (!text.empty()) {
        DWORD written = 0;
        const auto size = static_cast<DWORD>(std::min(text.size(), kConsoleChunk));
        if (!::WriteConsoleW(console, text.data(), size, &written, nullptr) || written == 0) return;
        text.remove_prefix(written);
    }
}

void WriteBytes(HANDLE file, std::string_view text) {
    while (!text.empty()) {
        DWORD written = 0;
        const auto size = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1u << 30));
        if (!::WriteFile(file, text.data(), size, &written, nullptr) || written == 0) return;
        text.remove_prefix(written);
    }
}

}  // namespace

void UseBinaryStandardStreams() {
    for (int fd : {0, 1, 2}) ::_setmode(fd, _O_BINARY);
}

void WriteMessage(int fd, std::string_view text) {
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE) return;
    DWORD mode = 0;
    if (::GetConsoleMode(handle, &mode)) {
        // A text that is not UTF-8 (a name's bytes) goes as the bytes it is.
        if (const std::optional<std::wstring> wide = win32::Utf16FromUtf8(text)) {
            WriteToConsole(handle, *wide);
            return;
        }
    }
    WriteBytes(handle, text);
}

}  // namespace tarvilon
