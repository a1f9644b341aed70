// pipe_feed INPUT REST COMMAND...: runs COMMAND with its standard input the
// read end of an anonymous pipe (CreatePipe), the kind a Windows program
// gives its child, and writes the bytes of the file INPUT into it
// meanwhile. Once COMMAND has ended it reads what COMMAND left in the pipe
// into the file REST, as the next reader of a shared standard input would,
// and exits with COMMAND's exit code (125 when it could not do its part).
// Standard output and error are passed on.
//
// Under wine a Linux pipe that a Linux program hands over reaches a Windows
// program as a pipe that PeekNamedPipe refuses (ERROR_NOT_SUPPORTED), and
// wine's cmd.exe makes its | of a temporary file: only a pipe made so shows
// a Windows program's look into a pipe there. The end-to-end tests and
// bench/run.sh use it.
//
// It writes all at once and never looks into the pipe itself: the calls on
// a synchronous handle's file take turns on Windows, also between processes
// that share it, so a look from here to see whether the command had taken
// everything could wait behind the command's own waiting read.
#include <windows.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kOwnFailure = 125;

// One argument as CommandLineToArgvW reads it back.
std::wstring Quoted(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) return argument;
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, L'\\');
    return quoted + L"\"";
}

std::vector<char> ReadWhole(const wchar_t* name) {
    std::vector<char> bytes;
    const HANDLE file = ::CreateFileW(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    char chunk[65536];
    DWORD got = 0;
    while (::ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    ::CloseHandle(file);
    return bytes;
}

bool WriteAll(HANDLE to, const char* bytes, std::size_t size) {
    while (size > 0) {
        DWORD written = 0;
        const DWORD part = size > (1u << 20) ? (1u << 20) : static_cast<DWORD>(size);
        if (!::WriteFile(to, bytes, part, &written, nullptr) || written == 0) return false;
        bytes += written;
        size -= written;
    }
    return true;
}

HANDLE Inheritable(HANDLE handle) {
    HANDLE copy = nullptr;
    if (!::DuplicateHandle(::GetCurrentProcess(), handle, ::GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS))
        return nullptr;
    return copy;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 4) {
        std::fputs("usage: pipe_feed INPUT REST COMMAND...\n", stderr);
        return 2;
    }
    const std::vector<char> input = ReadWhole(argv[1]);
    const wchar_t* restName = argv[2];
    std::wstring command;
    for (int i = 3; i < argc; ++i) command += (command.empty() ? L"" : L" ") + Quoted(argv[i]);

    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!::CreatePipe(&readEnd, &writeEnd, nullptr, 0)) return kOwnFailure;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = Inheritable(readEnd);
    startup.hStdOutput = Inheritable(::GetStdHandle(STD_OUTPUT_HANDLE));
    startup.hStdError = Inheritable(::GetStdHandle(STD_ERROR_HANDLE));
    PROCESS_INFORMATION child{};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &child)) {
        std::fprintf(stderr, "pipe_feed: cannot start the command (error %lu)\n", ::GetLastError());
        return kOwnFailure;
    }
    for (const HANDLE given : {startup.hStdInput, startup.hStdOutput, startup.hStdError})
        if (given) ::CloseHandle(given);

    // Writes while the command reads, and goes on once it has ended, while
    // the rest is read below: a count takes only part of it.
    std::thread writer([&] {
        WriteAll(writeEnd, input.data(), input.size());
        ::CloseHandle(writeEnd);
    });
    ::WaitForSingleObject(child.hProcess, INFINITE);
    DWORD exitCode = kOwnFailure;
    ::GetExitCodeProcess(child.hProcess, &exitCode);

    const HANDLE rest = ::CreateFileW(restName, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    char chunk[65536];
    DWORD got = 0;
    bool restWritten = rest != INVALID_HANDLE_VALUE;
    // The pipe ends (ERROR_BROKEN_PIPE) once the writer has written all and gone.
    while (::ReadFile(readEnd, chunk, sizeof chunk, &got, nullptr) && got > 0)
        restWritten = restWritten && WriteAll(rest, chunk, got);
    writer.join();
    if (rest != INVALID_HANDLE_VALUE) ::CloseHandle(rest);
    ::CloseHandle(readEnd);
    ::CloseHandle(child.hProcess);
    ::CloseHandle(child.hThread);
    return restWritten ? static_cast<int>(exitCode) : kOwnFailure;
}
