#pragma once
// A look at the bytes waiting at the front of an input that cannot seek,
// which leaves them there for its next read: a count of the command line
// can so take exactly those up to the 26 that ends its data, however many
// came at once (cli/streams/counted_input_source.h), and be as fast as a run
// that reads all. Each system looks its own way:
// - POSIX (Linux): a pipe, a FIFO too, through tee into a pipe of the
//   program's own, emptied at every look so that tee never waits for room in
//   it (tee copies no more than a pipe holds: 64 KiB unless its owner made it
//   larger); a socket through recv with MSG_PEEK. Both wait for the writer
//   while nothing is there. A terminal cannot be looked at.
// - Windows: a pipe through PeekNamedPipe, which does not wait: with nothing
//   in the pipe yet it says so, and the next read waits. A console cannot be
//   looked at, nor, under wine, a pipe that a Linux program made (wine's
//   PeekNamedPipe refuses those: ERROR_NOT_SUPPORTED); on Windows itself
//   every anonymous pipe can.
// One file per system: runtime/posix/, runtime/win32/input_peek.cpp.

#include <cstddef>
#include <memory>
#include <optional>
#include <span>

#include "runtime/system/os_calls.h"

namespace tarvilon {

class InputPeek {
public:
    // Makes nothing and asks nothing until the first look.
    InputPeek(OsCalls& os, int fd);
    ~InputPeek();
    InputPeek(const InputPeek&) = delete;
    InputPeek& operator=(const InputPeek&) = delete;

    // Copies bytes at the front of the input into `buffer`, as many as are
    // there and fit; they stay in the input for its next read. 0 when there
    // is nothing to look at now: the next read waits for a byte or finds the
    // end (POSIX looks only at the end; Windows also while the pipe's writer
    // has not written yet). Nothing when the input cannot be looked at, now
    // and at every later call: it is to be read otherwise. Raises
    // EInOutError where a read of the input would fail.
    std::optional<std::size_t> Look(std::span<unsigned char> buffer);

private:
    struct State;  // the system's
    std::unique_ptr<State> state_;
};

}  // namespace tarvilon
