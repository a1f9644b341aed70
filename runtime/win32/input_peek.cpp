// Windows: a pipe is looked at by PeekNamedPipe. It never waits: an empty
// pipe whose writer is still there shows nothing, and the next read waits
// for the writer. Anything else (a console, a character device), and a pipe
// whose look fails, is refused: its reads tell the failure, if it is one.
#include "runtime/system/input_peek.h"

#include "runtime/system/last_call.h"
#include "runtime/win32/os_calls.h"

namespace tarvilon {

struct InputPeek::State {
    OsCalls& os;
    int fd;
    bool known = false;  // whether it is a pipe has been asked
    bool refused = false;
};

InputPeek::InputPeek(OsCalls& os, int fd) : state_(std::make_unique<State>(State{os, fd})) {}

InputPeek::~InputPeek() = default;

std::optional<std::size_t> InputPeek::Look(std::span<unsigned char> buffer) {
    State& s = *state_;
    if (!s.known) {
        FileInformation information;
        if (s.os.Describe(s.fd, &information) != 0) throw LastCallFailure();
        s.known = true;
        s.refused = information.kind != FileKind::kPipe;
    }
    if (s.refused) return std::nullopt;
    // Wine refuses a pipe a Linux program made (ERROR_NOT_SUPPORTED).
    const ssize_t copied = s.os.Peek(s.fd, buffer.data(), buffer.size());
    if (copied < 0) {
        s.refused = true;
        return std::nullopt;
    }
    return static_cast<std::size_t>(copied);
}

}  // namespace tarvilon
