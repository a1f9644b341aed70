// Windows: the C library's descriptors over Win32 handles; consoles take
// UTF-16.
#include "runtime/system/standard_streams.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "runtime/win32/one_call_size.h"
#include "runtime/win32/utf16.h"
#include "runtime/system/write_until_done.h"

namespace tarvilon {
namespace {

// The console writes at most this many characters per call comfortably.
constexpr std::size_t kConsoleChunk = 8192;

// The counts here are UTF-16 units, not bytes: the lambda returns how many units the console took,
// or -1 on failure. When each call takes all it is given, 20000 units go out as 8192, 8192 and
// 3616.
void WriteToConsole(HANDLE console, std::wstring_view text) {
    WriteUntilDone(std::span(text), [&](std::span<const wchar_t> rest) -> std::ptrdiff_t {
        DWORD written = 0;
        const auto size = static_cast<DWORD>(std::min(rest.size(), kConsoleChunk));
        if (!::WriteConsoleW(console, rest.data(), size, &written, nullptr)) return -1;
        return static_cast<std::ptrdiff_t>(written);
    });
}

void WriteBytes(HANDLE file, std::string_view text) {
    WriteUntilDone(std::span(text), [&](std::span<const char> rest) -> std::ptrdiff_t {
        DWORD written = 0;
        const DWORD size = win32::OneCallSize(rest.size());
        if (!::WriteFile(file, rest.data(), size, &written, nullptr)) return -1;
        return static_cast<std::ptrdiff_t>(written);
    });
}

}  // namespace

// In the C library's text mode a written "\n" would become "\r\n", and Ctrl+Z would end the input.
void UseBinaryStandardStreams() {
    for (int fd : {0, 1, 2}) ::_setmode(fd, _O_BINARY);
}

void WriteMessage(int fd, std::string_view text) {
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE) return;
    DWORD mode = 0;
    // GetConsoleMode succeeds only on a console handle, so it doubles as the test for one. Files
    // and pipes get the UTF-8 bytes unchanged.
    if (::GetConsoleMode(handle, &mode)) {
        // A text that is not UTF-8 (a name's bytes) goes as the bytes it is.
        if (const std::optional<std::wstring> wide = win32::Utf16FromUtf8(text)) {
            WriteToConsole(handle, *wide);
            return;
        }
    }
    WriteBytes(handle, text);
}

// Fills a closed descriptor with an event handle, so that no file opened later gets its number.
// The C library gives out the lowest free descriptor, so lower ones must be filled first: with 0
// and 1 both closed, asking for 1 yields 0, which is closed again, and the answer is
// kClosedUnheld.
StartingStream HoldIfClosed(int fd) {
    if (::_get_osfhandle(fd) >= 0) return StartingStream::kOpen;
    const HANDLE placeholder = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!placeholder) return StartingStream::kClosedUnheld;
    const int taken = ::_open_osfhandle(reinterpret_cast<intptr_t>(placeholder), _O_BINARY);
    if (taken == fd) return StartingStream::kClosedAndHeld;
    // Once _open_osfhandle succeeds the descriptor owns the handle, and _close frees both; after a
    // failure the handle is still ours to close.
    if (taken >= 0) {
        ::_close(taken);
    } else {
        ::CloseHandle(placeholder);
    }
    return StartingStream::kClosedUnheld;
}

bool ShowsProgress(int fd) {
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || !::GetConsoleMode(handle, &mode)) return false;
    // A console without the mode is switched to it and left so; if it refuses, the answer is
    // false.
    return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) ||
           ::SetConsoleMode(handle, mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

}  // namespace tarvilon
