#pragma once
// A look at the bytes waiting in the input that leaves them there, so that a
// count can take exactly those up to the 26 that ends its data, however
// many came at once (counted_input_source.h). On Linux tee copies them out
// of a pipe into a pipe of the program's own, which is emptied at every
// look so that tee never waits for room in it; tee copies no more than a
// pipe holds (64 KiB unless its owner made it larger). A terminal or a
// socket is no pipe and refuses the look. Windows refuses every look (its
// pipes could be looked at with PeekNamedPipe, which is not done). One file
// per system: cli/system/posix/, cli/system/win32/pipe_peek.cpp.

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "runtime/system/os_calls.h"

namespace tarvilon::cli {

class PipePeek {
public:
    // Makes nothing until the first look. `name`: the input's, for failures.
    PipePeek(OsCalls& os, int fd, std::string name);
    ~PipePeek();
    PipePeek(const PipePeek&) = delete;
    PipePeek& operator=(const PipePeek&) = delete;

    // Copies the bytes at the front of the input into `buffer`, as many as
    // are there and fit, waiting for the writer while there are none; they
    // stay in the input for its next read. 0 at the end of the input.
    // Nothing when the input cannot be looked at, now and at every later
    // call: it is to be read otherwise. Raises CliFailure, naming the
    // input, where a read of it would.
    std::optional<std::size_t> Look(std::span<unsigned char> buffer);

private:
    struct State;  // the system's
    std::unique_ptr<State> state_;
};

}  // namespace tarvilon::cli
