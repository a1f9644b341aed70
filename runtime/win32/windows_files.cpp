/*
 * Opens, reads, writes, cuts and identifies files through raw Win32 handles, which the caller must
 * close. Both ways of opening share one function that converts the name and sets the share mode.
 * Failures come back as return values, with the reason left in the thread's last error, so a
 * caller must read it before making another system call.
 */
#include "runtime/win32/windows_files.h"

#include <algorithm>
#include <optional>
#include <string>

#include "runtime/win32/windows_file_name.h"

namespace tarvilon::win32 {
namespace {

// ReadFile and WriteFile take 32-bit sizes.
DWORD OneCallSize(std::size_t size) { return static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30)); }

HANDLE OpenFile(std::string_view name, DWORD access, DWORD disposition) {
    const std::optional<std::wstring> windowsName = WindowsFileName(name);
    // WindowsFileName has already set the last error, so the caller sees the same kind of failure
    // as from CreateFileW.
    if (!windowsName) return INVALID_HANDLE_VALUE;
    return ::CreateFileW(windowsName->c_str(), access, FILE_SHARE_READ, nullptr, disposition,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Closes a handle after a failure, keeping that failure's code.
void CloseKeepingError(HANDLE file) {
    const DWORD error = ::GetLastError();
    ::CloseHandle(file);
    ::SetLastError(error);
}

}  // namespace

HANDLE OpenFileForReading(std::string_view name) { return OpenFile(name, GENERIC_READ, OPEN_EXISTING); }

HANDLE CreateFileForWriting(std::string_view name) {
    // Never CREATE_ALWAYS or TRUNCATE_EXISTING: the cut comes after the open,
    // which is where the share check happens.
    HANDLE file = OpenFile(name, GENERIC_WRITE, OPEN_ALWAYS);
    if (file == INVALID_HANDLE_VALUE) return file;
    // Only a disk file has a length to cut; on a pipe or a console the call would fail and spoil a
    // good open.
    if (::GetFileType(file) == FILE_TYPE_DISK && !SetFileLength(file, 0)) {
        CloseKeepingError(file);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

// True with `got` at 0 means the end, provided `size` was not 0. A call moves at most 1 GiB, so a
// request for 3 GiB needs at least three.
bool ReadFromFile(HANDLE file, void* buffer, std::size_t size, std::size_t& got) {
    DWORD read = 0;
    got = 0;
    if (!::ReadFile(file, buffer, OneCallSize(size), &read, nullptr)) {
        // A pipe ends so when its writer closes it.
        return ::GetLastError() == ERROR_BROKEN_PIPE;
    }
    got = read;
    return true;
}

bool WriteToFile(HANDLE file, const void* buffer, std::size_t size, std::size_t& put) {
    DWORD written = 0;
    put = 0;
    if (!::WriteFile(file, buffer, OneCallSize(size), &written, nullptr)) return false;
    put = written;
    return true;
}

bool SetFileLength(HANDLE file, std::int64_t length) {
    LARGE_INTEGER position{};
    position.QuadPart = length;
    // The file pointer stays at the new length, so the next read or write starts there; after a
    // cut to 0 that is the file's start.
    return ::SetFilePointerEx(file, position, nullptr, FILE_BEGIN) && ::SetEndOfFile(file);
}

bool IdentifyFile(HANDLE file, FileIdentity& identity) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(file, &information)) return false;
    identity.volumeSerial = information.dwVolumeSerialNumber;
    // Widened before the shift, since a 32-bit value cannot be shifted by 32: high 1 and low 5
    // give 4294967301.
    identity.fileIndex = std::uint64_t{information.nFileIndexHigh} << 32 | information.nFileIndexLow;
    return true;
}

}  // namespace tarvilon::win32
