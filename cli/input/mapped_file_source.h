#pragma once
// Reads a regular file through a moving window of mapped pages instead of
// read(): the bytes are taken by vector code straight from the page cache,
// and where the caller views them (View) not even copied before transforming. On the machines measured the kernel's copy for read()
// cost about as much as all the rest of a run. Only the window is mapped, so
// the resident size stays small whatever the file's size. Where the file
// cannot be mapped, or beyond the size it had when opened, it reads.
//
// A file cut shorter while it is mapped raises SIGBUS on the next access
// (the temporary output is removed then, see cli/posix/temp_file_signal_guard.h).

#include <cstdint>
#include <string>

#include "cli/input/byte_stream.h"
#include "cli/input/fd_stream.h"
#include "cli/file_system_calls.h"

namespace tarvilon::cli {

class MappedFileSource final : public ByteSource {
public:
    static constexpr std::size_t kWindow = std::size_t{4} << 20;

    // `size` is the file's size when opened; `fd` stays the caller's and is
    // read from where it stands (standard input may have been read from).
    MappedFileSource(FileSystemCalls& os, int fd, std::uint64_t size, std::string name);
    ~MappedFileSource() override;
    MappedFileSource(const MappedFileSource&) = delete;
    MappedFileSource& operator=(const MappedFileSource&) = delete;

    void ReportTo(ProgressLine* progress);
    std::size_t Read(std::span<unsigned char> buffer) override;
    // The mapped bytes themselves, as long as the file is mapped.
    std::optional<std::span<const unsigned char>> View(std::size_t most) override;

private:
    // Whether there are mapped bytes to hand out; maps the next window when
    // the current one is used up.
    bool Mapped();
    std::span<const unsigned char> Take(std::size_t most);
    bool MapNextWindow();
    void Unmap();

    FileSystemCalls& os_;
    int fd_;
    std::uint64_t size_;
    std::string name_;
    FdSource rest_;  // what lies beyond the mapped size, or all when mapping fails
    ProgressLine* progress_ = nullptr;
    std::uint64_t windowStart_ = 0;  // file offset of the window
    const unsigned char* window_ = nullptr;
    std::size_t windowLength_ = 0;
    std::size_t position_ = 0;  // next byte in the window
    bool mapping_ = true;       // false once reading
    bool started_ = false;
};

}  // namespace tarvilon::cli
