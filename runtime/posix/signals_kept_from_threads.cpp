#include "runtime/system/signals_kept_from_threads.h"

#include <pthread.h>

#include <csignal>
#include <cstring>

#include "runtime/posix/terminating_signals.h"

namespace tarvilon {

static_assert(sizeof(sigset_t) <= SignalsKeptFromThreads::kMaskRoom);

SignalsKeptFromThreads::SignalsKeptFromThreads() noexcept {
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous);
    std::memcpy(previous_, &previous, sizeof previous);
}

SignalsKeptFromThreads::~SignalsKeptFromThreads() {
    sigset_t previous;
    std::memcpy(&previous, previous_, sizeof previous);
    // Sets the whole earlier mask, so signals that were blocked before stay blocked.
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

SignalsKeptFromThreads::LetInAtTheEnd::LetInAtTheEnd() noexcept : signals_{} {}

SignalsKeptFromThreads::LetInAtTheEnd SignalsKeptFromThreads::AtTheThreadsEnd() const noexcept {
    sigset_t starters, letIn;
    std::memcpy(&starters, previous_, sizeof starters);
    sigemptyset(&letIn);
    // One the starter blocks stays blocked: sent to the process, it would
    // wait for the starter; it must not end the process through this thread.
    for (int s : TerminatingSignals())
        if (sigismember(&starters, s) == 0) sigaddset(&letIn, s);
    LetInAtTheEnd end;
    std::memcpy(end.signals_, &letIn, sizeof letIn);
    return end;
}

void SignalsKeptFromThreads::LetInAtTheEnd::operator()() const noexcept {
    sigset_t letIn;
    std::memcpy(&letIn, signals_, sizeof letIn);
    pthread_sigmask(SIG_UNBLOCK, &letIn, nullptr);
}

}  // namespace tarvilon
