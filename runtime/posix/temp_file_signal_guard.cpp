#include "runtime/posix/temp_file_signal_guard.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "runtime/posix/terminating_signals.h"

namespace tarvilon {
namespace {

// The one file-scope state of the program; see the header.
char watchedPath[TempFileSignalGuard::kLongestPath];
volatile sig_atomic_t watching = 0;

extern "C" void RemoveTempFileAndDie(int signal) {
    // Only async-signal-safe calls here. SA_RESETHAND has put back the default
    // action; the signal raised again is delivered when this handler returns.
    if (watching) ::unlink(watchedPath);
    ::raise(signal);
}

sigset_t GuardedSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : TerminatingSignals()) sigaddset(&set, s);
    return set;
}

}  // namespace

SignalsHeldBack::SignalsHeldBack() {
    const sigset_t set = GuardedSignals();
    sigprocmask(SIG_BLOCK, &set, &previous_);
}

SignalsHeldBack::~SignalsHeldBack() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

TempFileSignalGuard::TempFileSignalGuard() {
    struct sigaction action {};
    action.sa_handler = RemoveTempFileAndDie;
    action.sa_flags = SA_RESETHAND;
    action.sa_mask = GuardedSignals();  // one handler at a time
    for (int s : TerminatingSignals()) {
        Previous previous{s, {}};
        if (sigaction(s, nullptr, &previous.action) != 0) continue;
        // Ignored when the process started: the run must go on (nohup).
        if (!(previous.action.sa_flags & SA_SIGINFO) && previous.action.sa_handler == SIG_IGN) continue;
        if (sigaction(s, &action, nullptr) == 0) previous_[replaced_++] = previous;
    }
}

TempFileSignalGuard::~TempFileSignalGuard() {
    {
        SignalsHeldBack held;
        Forget();
    }
    for (std::size_t i = 0; i < replaced_; ++i) sigaction(previous_[i].signal, &previous_[i].action, nullptr);
}

void TempFileSignalGuard::Watch(const std::string& tempPath) noexcept {
    const std::size_t length = std::min(tempPath.size(), sizeof watchedPath - 1);
    std::memcpy(watchedPath, tempPath.data(), length);
    watchedPath[length] = '\0';
    watching = 1;
}

void TempFileSignalGuard::Forget() noexcept { watching = 0; }

}  // namespace tarvilon
