#pragma once
// The Win32 file calls of the program, with its share modes. Names are UTF-8
// (see windows_file_name.h). Each call returns what the Win32 call returns
// (INVALID_HANDLE_VALUE or false on failure), and GetLastError tells why.

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarvilon::win32 {

// Opens an existing file to read it. Others may read it meanwhile; nobody may
// write it: the open fails with ERROR_SHARING_VIOLATION when someone has it
// open for writing, and so does anyone's later open for writing.
HANDLE OpenFileForReading(std::string_view name);

// Opens a file to write it from its start, creating it when it is missing.
// Others may read it meanwhile; nobody may write it. A file on disk is cut to
// length 0 only once the open has passed that share check, so a file open
// elsewhere (for reading too: this needs write access) keeps every byte.
// A device such as NUL is opened as it is.
HANDLE CreateFileForWriting(std::string_view name);

// One ReadFile of at most `size` bytes; `got` is 0 at the end, also of a pipe
// whose writer has gone.
bool ReadFromFile(HANDLE file, void* buffer, std::size_t size, std::size_t& got);

// One WriteFile of at most `size` bytes; `put` may be less.
bool WriteToFile(HANDLE file, const void* buffer, std::size_t size, std::size_t& put);

// Sets the length of a file on disk, 64 bits wide.
bool SetFileLength(HANDLE file, std::int64_t length);

// Which file an open handle is, whatever name (or link) led to it: the volume's
// serial number and the file's index on that volume.
struct FileIdentity {
    std::uint32_t volumeSerial = 0;
    std::uint64_t fileIndex = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
bool IdentifyFile(HANDLE file, FileIdentity& identity);

}  // namespace tarvilon::win32
