#pragma once
// The input of a count of single-byte characters, read no further than the
// run uses, so that a descriptor shared with the next command
// (`{ tarvilon-cli encrypt -n 5 > out; cat > rest; } < file`) is left right
// after the last byte used. The count asks for no more than it has left;
// this ends the reading at the first byte 26, which ends the data: the 26
// is handed out, then nothing more.
//
// A file that can seek is read in whole chunks, and one seek sets it back to
// just after the 26. A pipe or a terminal cannot take back what a read
// returned past it, and no read can stop at a given byte: it is read a byte
// at a time. That costs a call per byte, but only a count from such an
// input pays it, and the bytes of a pipe come at their writer's pace.

#include <cstddef>
#include <span>

#include "cli/input/fd_stream.h"

namespace tarvilon::cli {

class CountedInputSource final : public ByteSource {
public:
    // `canSeekBack`: the file is a regular one.
    CountedInputSource(FdSource& file, bool canSeekBack) : file_(file), canSeekBack_(canSeekBack) {}
    std::size_t Read(std::span<unsigned char> buffer) override;

private:
    std::size_t ReadByteByByte(std::span<unsigned char> buffer);

    FdSource& file_;
    const bool canSeekBack_;
    bool dataEnded_ = false;
};

}  // namespace tarvilon::cli
