#include "runtime/posix/temp_file_signal_guard.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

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

sigset_t GuardedSignals() { return TerminatingSignalSet(FaultSignals::kIncluded); }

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
    // One ignored when the process started stays so: the run must go on (nohup).
    handlers_.Replace(action, FaultSignals::kIncluded);
}

TempFileSignalGuard::~TempFileSignalGuard() {
    {
        SignalsHeldBack held;
        Forget();
    }
    handlers_.PutBack();
}

void TempFileSignalGuard::Watch(const std::string& tempPath) noexcept {
    const std::size_t length = std::min(tempPath.size(), sizeof watchedPath - 1);
    std::memcpy(watchedPath, tempPath.data(), length);
    watchedPath[length] = '\0';
    watching = 1;
}

void TempFileSignalGuard::Forget() noexcept { watching = 0; }

}  // namespace tarvilon
