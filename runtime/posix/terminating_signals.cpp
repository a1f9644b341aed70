/*
 * Builds one list of signals at the first call and derives the masks and the handler changes from
 * it. Replace notes each action it displaces, and PutBack restores just those.
 */
#include "runtime/posix/terminating_signals.h"

#include <array>
#include <csignal>
#include <iterator>

namespace tarvilon {

std::span<const int> TerminatingSignals() {
    // Those whose default action is to terminate or to dump core;
    // SIGKILL cannot be caught.
    static constexpr int kStandard[] = {SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT,  SIGBUS,  SIGFPE,
                                        SIGUSR1,   SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,  SIGXCPU, SIGXFSZ,
                                        SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS,  SIGSTKFLT};
    struct List {
        // Room for the 22 standard signals and _NSIG more, which the real-time ones cannot exceed.
        std::array<int, std::size(kStandard) + _NSIG> signals{};
        std::size_t size = 0;
    };
    static const List list = [] {
        List l;
        for (int s : kStandard) l.signals[l.size++] = s;
        // The C library may settle SIGRTMIN only at run time, so this range cannot join the
        // constant array. With 34 to 64 it adds 31 signals, and size becomes 53.
        for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) l.signals[l.size++] = s;
        return l;
    }();
    // Leaves out the unused zeros at the end; the static list outlives every span.
    return std::span(list.signals).first(list.size);
}

sigset_t TerminatingSignalSet(FaultSignals faults) {
    sigset_t set;
    sigemptyset(&set);
    for (int s : TerminatingSignals())
        if (faults == FaultSignals::kIncluded || !IsFaultSignal(s)) sigaddset(&set, s);
    return set;
}

void ReplacedHandlers::Replace(const struct sigaction& action, FaultSignals faults) noexcept {
    for (int s : TerminatingSignals()) {
        if (faults == FaultSignals::kLeftOut && IsFaultSignal(s)) continue;
        Replaced previous{s, {}};
        if (sigaction(s, nullptr, &previous.action) != 0) continue;
        // sa_handler holds the action only where SA_SIGINFO is not set, so the flag is tested
        // first.
        if (!(previous.action.sa_flags & SA_SIGINFO) && previous.action.sa_handler == SIG_IGN) continue;
        if (sigaction(s, &action, nullptr) == 0) replaced_[count_++] = previous;
    }
}

void ReplacedHandlers::PutBack() noexcept {
    for (std::size_t i = 0; i < count_; ++i) sigaction(replaced_[i].signal, &replaced_[i].action, nullptr);
    // A second call then restores nothing, and Replace can start again from an empty record.
    count_ = 0;
}

bool IsFaultSignal(int signal) {
    switch (signal) {
        case SIGSEGV:
        case SIGBUS:
        case SIGILL:
        case SIGFPE:
        case SIGTRAP:
        case SIGSYS:
        case SIGABRT:
            return true;
        default:
            return false;
    }
}

}  // namespace tarvilon
