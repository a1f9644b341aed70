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

#include "runtime/posix/terminating_signals.h"

namespace tarvilon {
namespace {

// A handler can reach only static storage; one scope holds at a time, its
// nested ones add nothing.
constinit ReplacedHandlers replaced;
int depth = 0;
volatile sig_atomic_t noted = 0;

extern "C" void NoteSignal(int signal) {
    if (noted == 0) noted = signal;
}

sigset_t HeldSignals() { return TerminatingSignalSet(FaultSignals::kLeftOut); }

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
    replaced.Replace(action, FaultSignals::kLeftOut);
}

TerminationHeld::~TerminationHeld() {
    if (--depth > 0) return;
    BlockedHere blocked;
    replaced.PutBack();
    const int signal = noted;
    noted = 0;
    // Pending while blocked here; delivered as the mask comes back.
    if (signal != 0) raise(signal);
}

}  // namespace tarvilon
