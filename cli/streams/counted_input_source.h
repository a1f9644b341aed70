#pragma once
// The input of a count of single-byte characters, read no further than the
// run uses, so that a descriptor shared with the next command
// (`{ tarvilon-cli encrypt -n 5 > out; cat > rest; } < file`) is left right
// after the last byte used: no more than the count's bytes, and no further
// than the first byte 26, which ends the data: the 26 is handed out, then
// nothing more.
//
// A file that can seek is read in whole chunks, and one seek sets it back to
// just after the 26. A pipe or a socket cannot take back what a read
// returned past it, and no read can stop at a given byte; but the bytes
// waiting in it can be looked at without taking them
// (runtime/system/input_peek.h): the run then reads exactly those up to the
// first 26 among them, or all of them when there is none, at the pace its
// writer gives them. Where nothing waits yet (Windows' look does not wait
// for the writer) one byte is read, which waits, and then what came with it
// is looked at. What cannot be looked at (a terminal, a console; under wine
// a pipe a Linux program made) is read a byte at a time: a call per byte,
// which a typist's pace hides.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "cli/streams/fd_stream.h"
#include "runtime/system/input_peek.h"

namespace tarvilon::cli {

class CountedInputSource final : public ByteSource {
public:
    // `notSeekable`: for an input that cannot seek back, the look at it;
    // null for a regular file, which is set back instead. `count`: the
    // most bytes handed out.
    CountedInputSource(FdSource& file, InputPeek* notSeekable, std::uint64_t count)
        : file_(file), peek_(notSeekable), left_(count) {}
    std::size_t Read(std::span<unsigned char> buffer) override;

private:
    std::size_t ReadUpToTheEndOfData(std::span<unsigned char> buffer);
    std::size_t ReadSettingBack(std::span<unsigned char> buffer);
    std::size_t ReadLookingFirst(std::span<unsigned char> buffer);
    std::optional<std::size_t> Look(std::span<unsigned char> buffer);
    std::size_t TakeLookedAt(std::span<unsigned char> buffer, std::size_t waiting);
    std::size_t ReadByteByByte(std::span<unsigned char> buffer);

    FdSource& file_;
    InputPeek* const peek_;
    std::uint64_t left_;  // of the count
    bool dataEnded_ = false;
    // A read has found the end. A terminal's end (Ctrl+D) is found once: a
    // read after it would wait for more typing.
    bool inputEnded_ = false;
};

}  // namespace tarvilon::cli
