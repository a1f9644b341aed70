// POSIX (Linux): a pipe is looked at by tee into a pipe of the program's own,
// read out again at once; a socket by recv with MSG_PEEK. Which is which the
// input's status tells, at the first look.
#include "runtime/system/input_peek.h"

#include <sys/stat.h>

#include <cerrno>

#include "runtime/system/exceptions.h"
#include "runtime/posix/os_calls.h"
#include "runtime/system/retry_on_interrupt.h"
#include "runtime/system/last_call.h"
#include "runtime/system/unique_fd.h"

namespace tarvilon {

struct InputPeek::State {
    enum class Way { kUnknown, kTee, kPeek, kRefused };

    OsCalls& os;
    int fd;
    Way way = Way::kUnknown;
    UniqueFd copyOut{os, -1};  // the own pipe's ends, for tee
    UniqueFd copyIn{os, -1};

    // A pipe that cannot be made (no descriptor left) refuses the look: the
    // input is read as exactly without it, only slower.
    Way ChooseWay() {
        struct stat info {};
        if (os.Stat(fd, &info) != 0) throw LastCallFailure();
        if (S_ISSOCK(info.st_mode)) return Way::kPeek;
        if (!S_ISFIFO(info.st_mode)) return Way::kRefused;  // a terminal, a device
        int ends[2];
        if (os.MakePipe(ends) != 0) return Way::kRefused;
        copyOut = UniqueFd(os, ends[0]);
        copyIn = UniqueFd(os, ends[1]);
        return Way::kTee;
    }

    void Refuse() {
        way = Way::kRefused;
        copyOut.Reset();
        copyIn.Reset();
    }

    std::optional<std::size_t> Refused() {
        Refuse();
        return std::nullopt;
    }

    std::optional<std::size_t> LookByTee(unsigned char* into, std::size_t size) {
        const ssize_t copied = RetryOnInterrupt([&] { return os.Tee(fd, copyIn.Get(), size); });
        if (copied < 0) {
            if (errno == EINVAL) return Refused();
            throw LastCallFailure();
        }
        // All of them are in the own pipe: tee has just put them there.
        const auto total = static_cast<std::size_t>(copied);
        for (std::size_t taken = 0; taken < total;) {
            const ssize_t got = RetryOnInterrupt([&] { return os.Read(copyOut.Get(), into + taken, total - taken); });
            if (got < 0) throw LastCallFailure();
            if (got == 0) throw EInOutError(EIO);
            taken += static_cast<std::size_t>(got);
        }
        return total;
    }

    std::optional<std::size_t> LookByPeek(unsigned char* into, std::size_t size) {
        const ssize_t copied = RetryOnInterrupt([&] { return os.Peek(fd, into, size); });
        if (copied >= 0) return static_cast<std::size_t>(copied);
        // A socket that takes no such look.
        if (errno == ENOTSOCK || errno == EOPNOTSUPP || errno == EINVAL) return Refused();
        throw LastCallFailure();
    }
};

InputPeek::InputPeek(OsCalls& os, int fd) : state_(std::make_unique<State>(State{os, fd})) {}

InputPeek::~InputPeek() = default;

std::optional<std::size_t> InputPeek::Look(std::span<unsigned char> buffer) {
    State& s = *state_;
    if (s.way == State::Way::kUnknown) s.way = s.ChooseWay();
    switch (s.way) {
        case State::Way::kTee:
            return s.LookByTee(buffer.data(), buffer.size());
        case State::Way::kPeek:
            return s.LookByPeek(buffer.data(), buffer.size());
        default:
            return std::nullopt;
    }
}

}  // namespace tarvilon
