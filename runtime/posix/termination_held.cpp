// POSIX: for the scope's lifetime every signal that would end the process,
// but for those its own faults raise, is caught by a handler that only notes
// it. A mask would not do: it holds a signal back from one thread only, and
// a signal sent to the process goes to any thread that does not block it
// (the window has several). At the end the previous actions come back and
// the first signal noted is raised again, so it ends the process (or runs
// the handler that was there before) as it would have. A signal the process
// ignores stays ignored.
#include "runtime/system/termination_held.h"

#include <pthread.h>

#include <csignal>
#include <cstddef>

#include "runtime/posix/terminating_signals.h"

namespace tarvilon {
namespace {

// A handler can reach only static storage; one scope holds at a time, its
// nested ones add nothing.
struct Replaced {
    int signal;
    struct sigaction action;
};
Replaced replaced[NSIG];
std::size_t replacedCount = 0;
int depth = 0;
volatile sig_atomic_t noted = 0;

extern "C" void NoteSignal(int signal) {
    if (noted == 0) noted = signal;
}

sigset_t HeldSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : TerminatingSignals())
        if (!IsFaultSignal(s)) sigaddset(&set, s);
    return set;
}

// Changes of the actions are made with the signals blocked in this thread,
// so that none is taken by a handler half put in place.
class BlockedHere {
public:
    BlockedHere() {
        const sigset_t set = HeldSignals();
        pthread_sigmask(SIG_BLOCK, &set, &previous_);
    }
    ~BlockedHere() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    BlockedHere(const BlockedHere&) = delete;
    BlockedHere& operator=(const BlockedHere&) = delete;

private:
    sigset_t previous_;
};

}  // namespace

TerminationHeld::TerminationHeld() noexcept {
    if (depth++ > 0) return;
    BlockedHere blocked;
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    action.sa_flags = SA_RESTART;
    action.sa_mask = HeldSignals();
    for (int s : TerminatingSignals()) {
        if (IsFaultSignal(s)) continue;
        Replaced previous{s, {}};
        if (sigaction(s, nullptr, &previous.action) != 0) continue;
        if (!(previous.action.sa_flags & SA_SIGINFO) && previous.action.sa_handler == SIG_IGN) continue;
        if (sigaction(s, &action, nullptr) == 0) replaced[replacedCount++] = previous;
    }
}

TerminationHeld::~TerminationHeld() {
    if (--depth > 0) return;
    BlockedHere blocked;
    for (std::size_t i = 0; i < replacedCount; ++i) sigaction(replaced[i].signal, &replaced[i].action, nullptr);
    replacedCount = 0;
    const int signal = noted;
    noted = 0;
    // Pending while blocked here; delivered as the mask comes back.
    if (signal != 0) raise(signal);
}

}  // namespace tarvilon
