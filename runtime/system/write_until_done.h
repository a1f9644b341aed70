#pragma once
// The one loop that writes until everything is written, for every writer of
// the program: the text streams, the copy into an old output, the command
// line's outputs, and the messages on the standard streams. A write may
// take less than it was given (a pipe, a console, a disk about to be full);
// the rest goes with the next.

#include <cstddef>
#include <span>

#include "runtime/system/os_calls.h"
#include "runtime/system/retry_on_interrupt.h"

namespace tarvilon {

enum class WriteEnd {
    kDone,
    kFailed,       // a write failed: LastCallFailure() tells why
    kTookNothing,  // a write took nothing and reported nothing
};

// Writes `data` through `writeSome`, a call that takes the first of the
// elements it is given and returns how many it took, or -1 for a failure. A
// write a signal interrupted is made again; one that took nothing is not,
// or it would be repeated for ever.
template <typename Element, typename WriteSome>
WriteEnd WriteUntilDone(std::span<const Element> data, WriteSome writeSome) {
    while (!data.empty()) {
        const auto taken = RetryOnInterrupt([&] { return writeSome(data); });
        if (taken < 0) return WriteEnd::kFailed;
        if (taken == 0) return WriteEnd::kTookNothing;
        data = data.subspan(static_cast<std::size_t>(taken));
    }
    return WriteEnd::kDone;
}

// Writes all of `bytes` to the open file `fd` through the seam. Raises
// EInOutError: the failed write's, or for one that took nothing the
// system's code for a device that cannot write (NothingWritten).
void WriteAll(OsCalls& os, int fd, std::span<const unsigned char> bytes);

}  // namespace tarvilon
