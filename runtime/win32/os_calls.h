#pragma once
// The seam on Windows (runtime/system/os_calls.h). Files are the C library's
// descriptors over Win32 handles, so that an opened file and a standard
// stream are one kind; names are UTF-8 (UTF-16 at the call, the \\?\ form
// when long: windows_file_name.h). A failed call returns -1 and leaves its
// reason where GetLastError() finds it. Every file is opened with a share
// mode: others may read it, nobody may write it while it is open.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace tarvilon {

enum class FileKind { kDisk, kCharacter, kPipe, kUnknown };

struct FileInformation {
    FileKind kind = FileKind::kUnknown;
    bool folder = false;
    // With the index: which file it is, whatever name or link led to it.
    std::uint64_t volumeSerial = 0;
    std::uint64_t fileIndex = 0;
    std::uint64_t fileIndexHigh = 0;  // of a 128-bit identity (ReFS)
    std::int64_t size = 0;
    std::uint32_t links = 0;  // the file's names (hard links)
};

class OsCalls {
public:
    virtual ~OsCalls() = default;

    // --- An open file -----------------------------------------------------
    // 0 at the end, also of a pipe whose writer has gone, and of a console
    // at a line that starts with Ctrl+Z; a console read cut short by Ctrl+C
    // fails (ERROR_OPERATION_ABORTED).
    virtual ssize_t Read(int fd, void* buffer, std::size_t size) = 0;
    // Copies up to `size` of the bytes waiting in pipe `fd` into `buffer`,
    // leaving them in it (PeekNamedPipe), without waiting: 0 while the
    // writer has written nothing yet, and once it has gone and nothing is
    // left. Fails for what is no pipe, and under wine for a pipe a Linux
    // program made (ERROR_NOT_SUPPORTED).
    virtual ssize_t Peek(int fd, void* buffer, std::size_t size) = 0;
    virtual ssize_t Write(int fd, const void* buffer, std::size_t size) = 0;
    // Releases the descriptor even when it reports a failure.
    virtual int Close(int fd) = 0;
    // Kind, identity and size; a pipe or device has only its kind.
    virtual int Describe(int fd, FileInformation* information) = 0;
    // Moves the file position (whence: SEEK_SET, SEEK_CUR, SEEK_END) and
    // returns the new one, 64 bits wide.
    virtual std::int64_t Seek(int fd, std::int64_t offset, int whence) = 0;
    // FlushFileBuffers: the file's bytes are on the disk when it returns.
    virtual int Flush(int fd) = 0;
    // Makes sure the first `length` bytes have room on the disk without
    // changing the file's size or bytes (FileAllocationInfo).
    virtual int Reserve(int fd, std::int64_t length) = 0;
    // Sets the file's length (SetEndOfFile), moving its position there.
    virtual int SetLength(int fd, std::int64_t length) = 0;
    // Whether the file goes when its last handle is closed, however the
    // process ends (FileDispositionInfo). Unlike FILE_FLAG_DELETE_ON_CLOSE
    // this can be taken back. Needs a file made by CreateNew.
    virtual int SetDeleteOnClose(int fd, bool deleteOnClose) = 0;
    // The file's full name, links and junctions followed to the file itself
    // (GetFinalPathNameByHandleW), in the \\?\ form.
    virtual int FinalName(int fd, std::string* name) = 0;

    // --- Names ------------------------------------------------------------
    // Opens an existing file to read it.
    virtual int OpenForReading(const char* name) = 0;
    // Opens an existing file or device to write it; nothing is created or
    // cut, so a refused open (a sharing violation) changes nothing.
    virtual int OpenForWriting(const char* name) = 0;
    // Creates a file that must not exist yet (ERROR_FILE_EXISTS), open for
    // reading and writing.
    virtual int CreateNew(const char* name) = 0;
    // Kind, identity and size of the file a name leads to, links followed,
    // without opening it for reading or writing: no share mode is in the way.
    virtual int DescribeName(const char* name, FileInformation* information) = 0;
    // The name made absolute against the current folder (GetFullPathNameW).
    virtual int FullName(const char* name, std::string* full) = 0;
    // Puts `replacement` in place of the existing file `target`, which gives
    // it its attributes, ACL and creation time (ReplaceFileW); what cannot be
    // carried over is left out. Wine's drops the hidden and system
    // attributes.
    virtual int Replace(const char* target, const char* replacement) = 0;
    // The file's attributes (GetFileAttributesW): FILE_ATTRIBUTE_HIDDEN and
    // the like, FILE_ATTRIBUTE_NORMAL for none.
    virtual int Attributes(const char* name, std::uint32_t* attributes) = 0;
    // Gives the file these attributes, in place of those it has
    // (SetFileAttributesW); the call sets only read-only, hidden, system,
    // archive, temporary, offline and not content indexed.
    virtual int SetAttributes(const char* name, std::uint32_t attributes) = 0;
    // Renames `from` to `to`, over a file of that name, written through to
    // the disk before it returns (MoveFileExW, MOVEFILE_WRITE_THROUGH).
    virtual int Move(const char* from, const char* to) = 0;
    virtual int Delete(const char* name) = 0;
};

// The Win32 calls, straight through.
class Win32OsCalls : public OsCalls {
public:
    ssize_t Read(int fd, void* buffer, std::size_t size) override;
    ssize_t Peek(int fd, void* buffer, std::size_t size) override;
    ssize_t Write(int fd, const void* buffer, std::size_t size) override;
    int Close(int fd) override;
    int Describe(int fd, FileInformation* information) override;
    std::int64_t Seek(int fd, std::int64_t offset, int whence) override;
    int Flush(int fd) override;
    int Reserve(int fd, std::int64_t length) override;
    int SetLength(int fd, std::int64_t length) override;
    int SetDeleteOnClose(int fd, bool deleteOnClose) override;
    int FinalName(int fd, std::string* name) override;
    int OpenForReading(const char* name) override;
    int OpenForWriting(const char* name) override;
    int CreateNew(const char* name) override;
    int DescribeName(const char* name, FileInformation* information) override;
    int FullName(const char* name, std::string* full) override;
    int Replace(const char* target, const char* replacement) override;
    int Attributes(const char* name, std::uint32_t* attributes) override;
    int SetAttributes(const char* name, std::uint32_t attributes) override;
    int Move(const char* from, const char* to) override;
    int Delete(const char* name) override;
};

}  // namespace tarvilon
