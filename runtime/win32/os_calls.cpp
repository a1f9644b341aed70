/*
 * Carries out the file calls of Win32OsCalls with Win32 functions on the handles beneath C library
 * descriptors. Calls on an open file turn the descriptor into its handle through HandleOf; calls
 * on a name convert it to UTF-16 first, and the opening ones end in DescriptorOf, which hands the
 * new handle to the C library. Results are 0, a count, a position or a descriptor, while -1 sends
 * the caller to GetLastError(). That value is therefore part of the result: nothing that may
 * change it should run between the failure and the return. The object holds no data, so file
 * positions and sharing live in the system's handles.
 */
#include "runtime/win32/os_calls.h"

#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "runtime/win32/one_call_size.h"
#include "runtime/win32/utf16.h"
#include "runtime/win32/windows_file_name.h"

namespace tarvilon {
namespace {

// The longest name the wide calls take, in the \\?\ form, with its NUL.
constexpr std::size_t kLongestName = 32768;

using win32::OneCallSize;

// For failures this code finds itself, where no Win32 call has set a reason. It returns -1 so that
// a caller can set the code and leave in one statement.
int Failed(DWORD error) {
    ::SetLastError(error);
    return -1;
}

HANDLE HandleOf(int fd) {
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    // _get_osfhandle reports a bad descriptor through errno, which callers of this seam do not
    // read, so the reason is set here as a Win32 code.
    if (handle == INVALID_HANDLE_VALUE) ::SetLastError(ERROR_INVALID_HANDLE);
    return handle;
}

// A descriptor of the C library over a new handle, which it then owns.
int DescriptorOf(HANDLE handle) {
    if (handle == INVALID_HANDLE_VALUE) return -1;
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
    // The C library has not taken the handle when this fails, so it must be closed here or it
    // would leak. The error is set after CloseHandle, which could otherwise overwrite it.
    if (fd < 0) {  // the C library's table is full
        ::CloseHandle(handle);
        return Failed(ERROR_TOO_MANY_OPEN_FILES);
    }
    return fd;
}

// Every file of the program: others may read it meanwhile, nobody may write
// it. Handles are not inherited by child processes.
int Open(const char* name, DWORD access, DWORD disposition) {
    const std::optional<std::wstring> windowsName = win32::WindowsFileName(name);
    if (!windowsName) return -1;
    // Without FILE_FLAG_OVERLAPPED the handle is synchronous, which lets Read and Write pass a
    // null OVERLAPPED and go on from the file position.
    return DescriptorOf(::CreateFileW(windowsName->c_str(), access, FILE_SHARE_READ, nullptr, disposition,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
}

int ToUtf8(std::wstring_view wide, std::string* out) {
    const std::optional<std::string> narrow = win32::Utf8FromUtf16(wide);
    // On failure *out keeps what it held.
    if (!narrow) return Failed(ERROR_NO_UNICODE_TRANSLATION);
    *out = *narrow;
    return 0;
}

int DescribeHandle(HANDLE file, FileInformation* information) {
    *information = {};
    ::SetLastError(NO_ERROR);
    switch (::GetFileType(file)) {
        case FILE_TYPE_DISK:
            break;
        case FILE_TYPE_CHAR:
            information->kind = FileKind::kCharacter;
            return 0;
        case FILE_TYPE_PIPE:
            information->kind = FileKind::kPipe;
            return 0;
        // FILE_TYPE_UNKNOWN is both a valid answer and the sign of a failure. The last error,
        // cleared before the call, tells them apart: still NO_ERROR means success with the kind
        // left at kUnknown.
        default:
            return ::GetLastError() == NO_ERROR ? 0 : -1;
    }
    // The size, the names and whether it is a folder need no access to the
    // file's attributes, so they come also from a handle opened only to
    // write (as wine opens a redirected standard output).
    FILE_STANDARD_INFO standard{};
    if (!::GetFileInformationByHandleEx(file, FileStandardInfo, &standard, sizeof standard)) return -1;
    information->kind = FileKind::kDisk;
    information->folder = standard.Directory != FALSE;
    information->size = standard.EndOfFile.QuadPart;
    information->links = standard.NumberOfLinks;
    FILE_ID_INFO id{};
    if (::GetFileInformationByHandleEx(file, FileIdInfo, &id, sizeof id)) {
        information->volumeSerial = id.VolumeSerialNumber;
        // The 16 identity bytes are split into two halves of 8. Both are needed to tell files
        // apart where identities use all 128 bits.
        std::memcpy(&information->fileIndex, id.FileId.Identifier, sizeof information->fileIndex);
        std::memcpy(&information->fileIndexHigh, id.FileId.Identifier + 8, sizeof information->fileIndexHigh);
        return 0;
    }
    // A file system without 128-bit identities.
    BY_HANDLE_FILE_INFORMATION about{};
    if (!::GetFileInformationByHandle(file, &about)) return -1;
    information->volumeSerial = about.dwVolumeSerialNumber;
    // Widened before the shift, since shifting a 32-bit value by 32 is undefined. A high part of 2
    // and a low part of 0x10 give 0x200000010; fileIndexHigh stays 0.
    information->fileIndex = std::uint64_t{about.nFileIndexHigh} << 32 | about.nFileIndexLow;
    return 0;
}

}  // namespace

ssize_t Win32OsCalls::Read(int fd, void* buffer, std::size_t size) {
    const HANDLE file = HandleOf(fd);
    if (file == INVALID_HANDLE_VALUE) return -1;
    DWORD read = 0;
    if (!::ReadFile(file, buffer, OneCallSize(size), &read, nullptr)) {
        // A pipe ends so when its writer closes it.
        return ::GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
    }
    DWORD mode = 0;
    // GetConsoleMode succeeds just for a console, so files and pipes skip this block. A read of
    // size 0 skips it too: its 0 bytes are no sign of Ctrl+C, and there would be no first byte to
    // look at.
    if (size > 0 && ::GetConsoleMode(file, &mode)) {
        // A console gives a typed line at a time. Nothing at all means
        // Ctrl+C or Ctrl+Break (the system ends the process meanwhile): that
        // is no end of the input, which the run would then take as
        // complete. The console's own end of input is a line that starts
        // with Ctrl+Z.
        if (read == 0) return Failed(ERROR_OPERATION_ABORTED);
        if (static_cast<const unsigned char*>(buffer)[0] == 26) return 0;
    }
    return static_cast<ssize_t>(read);
}

ssize_t Win32OsCalls::Peek(int fd, void* buffer, std::size_t size) {
    const HANDLE pipe = HandleOf(fd);
    if (pipe == INVALID_HANDLE_VALUE) return -1;
    DWORD copied = 0;
    // A result of 0 does not say whether the writer is still there; the next Read does, by waiting
    // or by returning 0 as well.
    if (!::PeekNamedPipe(pipe, buffer, OneCallSize(size), &copied, nullptr, nullptr))
        return ::GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
    return static_cast<ssize_t>(copied);
}

ssize_t Win32OsCalls::Write(int fd, const void* buffer, std::size_t size) {
    const HANDLE file = HandleOf(fd);
    if (file == INVALID_HANDLE_VALUE) return -1;
    DWORD written = 0;
    // The count may be less than size: a 3 GiB buffer gives at most 1073741824, and the caller
    // goes on from there.
    if (!::WriteFile(file, buffer, OneCallSize(size), &written, nullptr)) return -1;
    return static_cast<ssize_t>(written);
}

int Win32OsCalls::Close(int fd) {
    // Asked first because _close would report a bad descriptor through errno alone.
    if (HandleOf(fd) == INVALID_HANDLE_VALUE) return -1;
    // _close closes the handle; a failure of CloseHandle stays in
    // GetLastError().
    return ::_close(fd) == 0 ? 0 : -1;
}

int Win32OsCalls::Describe(int fd, FileInformation* information) {
    const HANDLE file = HandleOf(fd);
    if (file == INVALID_HANDLE_VALUE) return -1;
    return DescribeHandle(file, information);
}

std::int64_t Win32OsCalls::Seek(int fd, std::int64_t offset, int whence) {
    const HANDLE file = HandleOf(fd);
    if (file == INVALID_HANDLE_VALUE) return -1;
    // A whence other than SEEK_END or SEEK_CUR counts from the start. In a file of 100 bytes,
    // offset -10 with SEEK_END returns 90.
    const DWORD method = whence == SEEK_END ? FILE_END : whence == SEEK_CUR ? FILE_CURRENT : FILE_BEGIN;
    LARGE_INTEGER distance{};
    distance.QuadPart = offset;
    LARGE_INTEGER position{};
    if (!::SetFilePointerEx(file, distance, &position, method)) return -1;
    return position.QuadPart;
}

int Win32OsCalls::Flush(int fd) {
    const HANDLE file = HandleOf(fd);
    if (file == INVALID_HANDLE_VALUE) return -1;
    // FlushFileBuffers needs write access, so a descriptor from OpenForReading fails here.
    return ::FlushFileBuffers(file) ? 0 : -1;
}

int Win32OsCalls::Reserve(int fd, std::int64_t length) {
    const HANDLE file = HandleOf(fd);
    if (file == INVALID_HANDLE_VALUE) return -1;
    FILE_ALLOCATION_INFO allocation{};
    allocation.AllocationSize.QuadPart = length;
    return ::SetFileInformationByHandle(file, FileAllocationInfo, &allocation, sizeof allocation) ? 0 : -1;
}

int Win32OsCalls::SetLength(int fd, std::int64_t length) {
    const HANDLE file = HandleOf(fd);
    if (file == INVALID_HANDLE_VALUE) return -1;
    LARGE_INTEGER position{};
    position.QuadPart = length;
    // SetEndOfFile cuts or extends at the current position, so the move must come first; if it
    // fails, the length is left alone.
    return ::SetFilePointerEx(file, position, nullptr, FILE_BEGIN) && ::SetEndOfFile(file) ? 0 : -1;
}

int Win32OsCalls::SetDeleteOnClose(int fd, bool deleteOnClose) {
    const HANDLE file = HandleOf(fd);
    if (file == INVALID_HANDLE_VALUE) return -1;
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = deleteOnClose ? TRUE : FALSE;
    // This needs DELETE access on the handle, which CreateNew asks for and the other two opens do
    // not.
    return ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) ? 0 : -1;
}

int Win32OsCalls::FinalName(int fd, std::string* name) {
    const HANDLE file = HandleOf(fd);
    if (file == INVALID_HANDLE_VALUE) return -1;
    std::vector<wchar_t> buffer(kLongestName);
    const DWORD length = ::GetFinalPathNameByHandleW(file, buffer.data(), static_cast<DWORD>(buffer.size()),
                                                     FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) return -1;
    // On success the length leaves out the NUL; when the buffer is too small it is the size
    // needed, NUL included. A value not below the buffer's size thus means that no name was
    // written.
    if (length >= buffer.size()) return Failed(ERROR_FILENAME_EXCED_RANGE);
    return ToUtf8(std::wstring_view(buffer.data(), length), name);
}

int Win32OsCalls::OpenForReading(const char* name) { return Open(name, GENERIC_READ, OPEN_EXISTING); }

// While a descriptor from OpenForReading is open, this fails on the same file with a sharing
// violation, because that handle shares reading alone. Two opens for reading get along.
int Win32OsCalls::OpenForWriting(const char* name) { return Open(name, GENERIC_WRITE, OPEN_EXISTING); }

int Win32OsCalls::CreateNew(const char* name) {
    // DELETE: the file may be marked to go at its close.
    return Open(name, GENERIC_READ | GENERIC_WRITE | DELETE, CREATE_NEW);
}

int Win32OsCalls::DescribeName(const char* name, FileInformation* information) {
    const std::optional<std::wstring> windowsName = win32::WindowsFileName(name);
    if (!windowsName) return -1;
    // No access asked, every sharing allowed: only the file's attributes are
    // read. FILE_FLAG_BACKUP_SEMANTICS lets a folder open too.
    const HANDLE file = ::CreateFileW(windowsName->c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return -1;
    const int result = DescribeHandle(file, information);
    // The reason for a failed description must outlast CloseHandle.
    const DWORD error = ::GetLastError();
    ::CloseHandle(file);
    ::SetLastError(error);
    return result;
}

int Win32OsCalls::FullName(const char* name, std::string* full) {
    const std::optional<std::wstring> wide = win32::Utf16FromUtf8(name);
    if (!wide) return Failed(ERROR_INVALID_NAME);
    const std::optional<std::wstring> fullPath = win32::FullPath(*wide);
    if (!fullPath) return -1;
    // size() leaves out the NUL: 32767 characters still fit, 32768 do not.
    if (fullPath->size() >= kLongestName) return Failed(ERROR_FILENAME_EXCED_RANGE);
    return ToUtf8(*fullPath, full);
}

int Win32OsCalls::Replace(const char* target, const char* replacement) {
    const std::optional<std::wstring> to = win32::WindowsFileName(target);
    const std::optional<std::wstring> from = win32::WindowsFileName(replacement);
    if (!to || !from) return -1;
    // No backup name is given, so after ERROR_UNABLE_TO_MOVE_REPLACEMENT the target no longer
    // exists and the replacement keeps its own name; callers finish with Move. The two flags keep
    // attributes or an ACL that cannot be merged from failing the replacement.
    return ::ReplaceFileW(to->c_str(), from->c_str(), nullptr,
                          REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr, nullptr)
               ? 0
               : -1;
}

int Win32OsCalls::Attributes(const char* name, std::uint32_t* attributes) {
    const std::optional<std::wstring> windowsName = win32::WindowsFileName(name);
    if (!windowsName) return -1;
    const DWORD found = ::GetFileAttributesW(windowsName->c_str());
    if (found == INVALID_FILE_ATTRIBUTES) return -1;
    *attributes = found;
    return 0;
}

int Win32OsCalls::SetAttributes(const char* name, std::uint32_t attributes) {
    const std::optional<std::wstring> windowsName = win32::WindowsFileName(name);
    if (!windowsName) return -1;
    return ::SetFileAttributesW(windowsName->c_str(), attributes) ? 0 : -1;
}

int Win32OsCalls::Move(const char* from, const char* to) {
    const std::optional<std::wstring> source = win32::WindowsFileName(from);
    const std::optional<std::wstring> destination = win32::WindowsFileName(to);
    if (!source || !destination) return -1;
    // Without MOVEFILE_COPY_ALLOWED a move to another volume fails instead of turning into a copy,
    // so both names must be on one volume.
    return ::MoveFileExW(source->c_str(), destination->c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? 0
               : -1;
}

int Win32OsCalls::Delete(const char* name) {
    const std::optional<std::wstring> windowsName = win32::WindowsFileName(name);
    if (!windowsName) return -1;
    // A file still open through Open is refused, as its handle does not share deletion: close it
    // first.
    return ::DeleteFileW(windowsName->c_str()) ? 0 : -1;
}

OsCalls& SystemOsCalls() {
    // Made at the first call, once even if threads race for it. Callers borrow the reference and
    // must not delete it.
    static Win32OsCalls calls;  // stateless
    return calls;
}

}  // namespace tarvilon
