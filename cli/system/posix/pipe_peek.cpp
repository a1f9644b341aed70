// POSIX (Linux): the look is tee from the input into a pipe of the
// program's own, read out again at once.
#include "cli/system/pipe_peek.h"

#include <cerrno>

#include "cli/report/cli_failure.h"
#include "runtime/system/unique_fd.h"
#include "runtime/posix/os_calls.h"
#include "runtime/system/retry_on_interrupt.h"

namespace tarvilon::cli {

struct PipePeek::State {
    OsCalls& os;
    int fd;
    std::string name;
    UniqueFd copyOut{os, -1};  // the own pipe's ends
    UniqueFd copyIn{os, -1};
    bool refused = false;

    // The own pipe, made at the first look. A pipe that cannot be made (no
    // descriptor left) refuses the look: the input is read as exactly
    // without it, only slower.
    bool MakeCopyPipe() {
        int ends[2];
        if (os.MakePipe(ends) != 0) return false;
        copyOut = UniqueFd(os, ends[0]);
        copyIn = UniqueFd(os, ends[1]);
        return true;
    }

    void Refuse() {
        refused = true;
        copyOut.Reset();
        copyIn.Reset();
    }

    // All `size` bytes are in the own pipe: tee has just put them there.
    void TakeCopy(unsigned char* into, std::size_t size) {
        for (std::size_t taken = 0; taken < size;) {
            const ssize_t got = RetryOnInterrupt([&] { return os.Read(copyOut.Get(), into + taken, size - taken); });
            if (got <= 0) throw FileCallFailure(name, got < 0 ? LastCallFailure() : EInOutError(EIO));
            taken += static_cast<std::size_t>(got);
        }
    }
};

PipePeek::PipePeek(OsCalls& os, int fd, std::string name)
    : state_(std::make_unique<State>(State{os, fd, std::move(name)})) {}

PipePeek::~PipePeek() = default;

std::optional<std::size_t> PipePeek::Look(std::span<unsigned char> buffer) {
    State& s = *state_;
    if (s.refused) return std::nullopt;
    if (!s.copyIn.IsOpen() && !s.MakeCopyPipe()) {
        s.Refuse();
        return std::nullopt;
    }
    const ssize_t copied = RetryOnInterrupt([&] { return s.os.Tee(s.fd, s.copyIn.Get(), buffer.size()); });
    if (copied < 0) {
        if (errno != EINVAL) throw FileCallFailure(s.name, LastCallFailure());
        s.Refuse();  // no pipe: a terminal, a socket
        return std::nullopt;
    }
    s.TakeCopy(buffer.data(), static_cast<std::size_t>(copied));
    return static_cast<std::size_t>(copied);
}

}  // namespace tarvilon::cli
