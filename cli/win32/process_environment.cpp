#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <optional>
#include <string>

#include "cli/output/process_guard.h"
#include "cli/run_cli.h"
#include "runtime/win32/utf16.h"

namespace tarvilon::cli {
namespace {

// Whether the C library's descriptor `fd` has no stream behind it (the
// program was started without that standard handle); if so a placeholder
// takes it. The placeholder is no file at all (an event): reading or
// writing it fails, so that the closed stream is not mistaken for an empty
// input or a sink that takes everything, and no file the program opens later
// lands on `fd` to be read or written as that stream.
bool HoldIfClosed(int fd, bool& held) {
    if (::_get_osfhandle(fd) >= 0) return false;
    held = false;
    const HANDLE placeholder = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!placeholder) return true;
    const int taken = ::_open_osfhandle(reinterpret_cast<intptr_t>(placeholder), _O_BINARY);
    if (taken == fd) {
        held = true;
    } else if (taken >= 0) {
        ::_close(taken);
    } else {
        ::CloseHandle(placeholder);
    }
    return true;
}

// A console shows the progress line only if it takes the control sequences
// that redraw it.
bool IsConsoleForProgress(int fd) {
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || !::GetConsoleMode(handle, &mode)) return false;
    return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) ||
           ::SetConsoleMode(handle, mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

// GetTempPathW: TMP, TEMP, USERPROFILE or the Windows folder, as the system
// chooses.
std::optional<std::string> TemporaryFolder() {
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH) return std::nullopt;
    return win32::Utf8FromUtf16(std::wstring_view(folder, length));
}

}  // namespace

std::optional<CliEnvironment> ProcessEnvironment() {
    CliEnvironment environment{SystemOsCalls()};
    for (int* fd : {&environment.input, &environment.output, &environment.error}) {
        bool held = false;
        if (HoldIfClosed(*fd, held)) {
            if (!held) return std::nullopt;
            *fd = -1;
        }
    }
    environment.errorIsTerminal = environment.error >= 0 && IsConsoleForProgress(environment.error);
    if (const std::optional<std::string> folder = TemporaryFolder()) environment.spoolFolder = *folder;
    environment.guard = &ProcessGuard();
    return environment;
}

}  // namespace tarvilon::cli
