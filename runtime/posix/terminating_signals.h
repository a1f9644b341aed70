#pragma once
// The signals whose default action ends the process and that a handler can
// catch (signal(7)), real-time ones included: the one list of them, for the
// command line's guard of temporary names and for holding termination back,
// and the one way both put handlers in place of theirs.

#include <csignal>
#include <cstddef>
#include <span>

namespace tarvilon {

// Allocates nothing: the list is first wanted where nothing may fail
// (holding the signals back before a name is given), memory running out
// included.
std::span<const int> TerminatingSignals();

// Raised by the process's own fault (SIGSEGV, SIGBUS, SIGILL, SIGFPE,
// SIGTRAP, SIGSYS, SIGABRT): a handler that returns from one comes back to
// the same fault, so such a signal can never be held back, only acted on.
bool IsFaultSignal(int signal);

// Whether those are among the signals meant.
enum class FaultSignals { kIncluded, kLeftOut };

// The terminating signals as a set, for a mask.
sigset_t TerminatingSignalSet(FaultSignals faults);

// The handlers of the terminating signals while another is in their place.
// Fixed room: nothing is allocated, and a handler can reach it where it has
// static storage.
class ReplacedHandlers {
public:
    // Gives each terminating signal `action`, but for those the process
    // ignores, which stay ignored (nohup), and those a failed call leaves as
    // they were; keeps the actions it replaced.
    void Replace(const struct sigaction& action, FaultSignals faults) noexcept;
    // Gives back the actions it replaced.
    void PutBack() noexcept;

private:
    struct Replaced {
        int signal;
        struct sigaction action;
    };
    Replaced replaced_[NSIG] = {};
    std::size_t count_ = 0;
};

}  // namespace tarvilon
