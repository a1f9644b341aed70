// hold_open NAME: opens the file NAME to read it, letting others read it but
// not write or remove it (as the program's own input, or another program,
// holds a file), says "held" on standard output, and keeps it open until its
// standard input ends. The end-to-end tests use it to hold a file open
// elsewhere while tarvilon-cli.exe runs.
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return 2;
    const HANDLE file =
        ::CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    DWORD count = 0;
    ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), "held\n", 5, &count, nullptr);
    char buffer[64];
    while (::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &count, nullptr) && count > 0) {
    }
    ::CloseHandle(file);
    return 0;
}
