// The test folder and file helpers on Windows: wide calls, UTF-8 names.
#include <io.h>
#include <stdio.h>
#include <windows.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "runtime/win32/utf16.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::test {
namespace {

std::wstring Wide(const std::string& name) {
    const auto wide = win32::Utf16FromUtf8(name);
    if (!wide) throw std::runtime_error("not UTF-8: " + name);
    return *wide;
}

// The \\?\ form of a name in a test folder (a full path): made here, not by
// the runtime's conversion that some tests check, so that a fault there
// cannot hide behind these helpers.
std::wstring Extended(const std::string& name) {
    std::wstring wide = Wide(name);
    // "C:\" is the shortest name that passes; a relative name or a network path throws. The prefix
    // turns off the system's own path handling, so a relative name would not be resolved.
    if (wide.size() < 3 || wide[1] != L':') throw std::runtime_error("not a full path: " + name);
    // For the same reason slashes have to be turned here: C:/t/a.txt becomes \\?\C:\t\a.txt.
    for (wchar_t& c : wide)
        if (c == L'/') c = L'\\';
    return L"\\\\?\\" + wide;
}

HANDLE Open(const std::string& name, DWORD access, DWORD disposition) {
    HANDLE file = ::CreateFileW(Extended(name).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + name);
    return file;
}

// Removes a folder and everything in it, whatever the length of the names
// (std::filesystem stops at MAX_PATH) and read-only or not.
void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW entry;
    // If the listing fails, the removal of the folder itself is still tried.
    HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            // Following these two would recurse into the folder itself and its parent.
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + L"\\" + name;
            ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            // A folder has to be empty before RemoveDirectoryW takes it, so its contents go first.
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(path);
            } else {
                ::DeleteFileW(path.c_str());
            }
        } while (::FindNextFileW(search, &entry));
        ::FindClose(search);
    }
    ::RemoveDirectoryW(folder.c_str());
}

}  // namespace

TempDir::TempDir() {
    wchar_t base[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, base);
    if (length == 0 || length > MAX_PATH) throw std::runtime_error("GetTempPathW failed");
    for (unsigned attempt = 0;; ++attempt) {
        const std::wstring folder = std::wstring(base) + L"tarvilon-test-" + std::to_wstring(::GetCurrentProcessId()) +
                                    L"-" + std::to_wstring(::GetTickCount64()) + L"-" + std::to_wstring(attempt);
        if (::CreateDirectoryW(folder.c_str(), nullptr)) {
            path_ = *win32::Utf8FromUtf16(folder);
            return;
        }
        if (::GetLastError() != ERROR_ALREADY_EXISTS) throw std::runtime_error("CreateDirectoryW failed");
    }
}

// The extended form carries over to the paths RemoveTree builds from it, so long names below the
// folder can be removed too.
TempDir::~TempDir() { RemoveTree(Extended(path_)); }

Bytes ReadBytes(const std::string& name) {
    HANDLE file = Open(name, GENERIC_READ, OPEN_EXISTING);
    Bytes bytes;
    unsigned char chunk[65536];
    DWORD got = 0;
    while (::ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    ::CloseHandle(file);
    return bytes;
}

void WriteBytes(const std::string& name, const Bytes& bytes) {
    HANDLE file = Open(name, GENERIC_WRITE, CREATE_ALWAYS);
    DWORD written = 0;
    const bool ok =
        bytes.empty() || (::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                          written == bytes.size());
    ::CloseHandle(file);
    if (!ok) throw std::runtime_error("cannot write " + name);
}

Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

bool Exists(const std::string& name) { return ::GetFileAttributesW(Extended(name).c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string WithSystemSeparators(std::string name) {
    for (char& c : name)
        if (c == '/') c = '\\';
    return name;
}

void MakeHardLink(const std::string& existing, const std::string& link) {
    // CreateHardLinkW takes the new name first, the reverse of this helper's order.
    if (!::CreateHardLinkW(Extended(link).c_str(), Extended(existing).c_str(), nullptr))
        throw std::runtime_error("cannot link " + link);
}

Names FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW entry;
    HANDLE search = ::FindFirstFileW((Extended(folder) + L"\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot list " + folder);
    do {
        const std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..") names.push_back(*win32::Utf8FromUtf16(name));
    } while (::FindNextFileW(search, &entry));
    ::FindClose(search);
    // The listing order depends on the file system; sorting lets tests compare it with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

// The C library's descriptors: the runtime's files are all of that kind.
int OpenDescriptorCount() {
    // Standard streams that are open count too, so a leak shows as a difference between two calls,
    // not in a single number.
    int count = 0;
    for (int fd = 0; fd < ::_getmaxstdio(); ++fd)
        if (::_get_osfhandle(fd) != -1) ++count;
    return count;
}

}  // namespace tarvilon::test
