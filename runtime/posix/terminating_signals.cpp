/*
 * Builds the list of signals once, at the first call, in static storage, so the span handed out
 * stays valid for later callers. IsFaultSignal then tells which of them termination_held.cpp must
 * leave alone.
 */
#include "runtime/posix/terminating_signals.h"

#include <array>
#include <csignal>
#include <iterator>

namespace tarvilon {

std::span<const int> TerminatingSignals() {
    // Those whose default action is to terminate or to dump core;
    // SIGKILL cannot be caught.
    static constexpr int kStandard[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,  SIGFPE,
                                        SIGUSR1, SIGSEGV, SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ,
                                        SIGVTALRM, SIGPROF, SIGIO, SIGPWR,  SIGSYS,  SIGSTKFLT};
    struct List {
        // SIGRTMIN and SIGRTMAX may be known only at run time, so the array has room for _NSIG
        // more entries and size counts those filled.
        std::array<int, std::size(kStandard) + _NSIG> signals{};
        std::size_t size = 0;
    };
    static const List list = [] {
        List l;
        for (int s : kStandard) l.signals[l.size++] = s;
        for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) l.signals[l.size++] = s;
        return l;
    }();
    return std::span(list.signals).first(list.size);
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
