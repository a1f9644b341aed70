/*
 * Keeps one temporary file's name in static storage and installs a handler that unlinks it before
 * the signal ends the process. SignalGuardedNames ties the parts together: HoldBack blocks the
 * signals, Watch or Forget changes what is guarded, and LetThrough lets pending signals arrive.
 */
#include "cli/output/temp_file_signal_guard.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace tarvilon::cli {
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
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGBUS}) sigaddset(&set, s);
    return set;
}

}  // namespace

SignalsHeldBack::SignalsHeldBack() {
    const sigset_t set = GuardedSignals();
    sigprocmask(SIG_BLOCK, &set, &previous_);
}

// Restores the mask found at construction instead of unblocking, so one of these inside another
// leaves the signals blocked.
SignalsHeldBack::~SignalsHeldBack() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

TempFileSignalGuard::TempFileSignalGuard() {
    struct sigaction action {};
    action.sa_handler = RemoveTempFileAndDie;
    action.sa_flags = SA_RESETHAND;
    action.sa_mask = GuardedSignals();  // one handler at a time
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        sigaction(kSignals[i], nullptr, &previous_[i]);
        // An ignored signal, such as SIGHUP under nohup, gets no handler. Its action is saved all
        // the same, so the destructor can restore all of them alike.
        if (previous_[i].sa_handler != SIG_IGN) sigaction(kSignals[i], &action, nullptr);
    }
}

TempFileSignalGuard::~TempFileSignalGuard() {
    {
        // Ends before the old handlers return: a signal arriving in between still meets our
        // handler, which finds nothing to unlink.
        SignalsHeldBack held;
        Forget();
    }
    for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &previous_[i], nullptr);
}

void TempFileSignalGuard::Watch(const std::string& tempPath) noexcept {
    const std::size_t length = std::min(tempPath.size(), sizeof watchedPath - 1);
    std::memcpy(watchedPath, tempPath.data(), length);
    watchedPath[length] = '\0';
    watching = 1;
}

void TempFileSignalGuard::Forget() noexcept { watching = 0; }

void SignalGuardedNames::HoldBack() noexcept {
    // Calls may nest: after two HoldBack calls the first LetThrough takes depth_ from 2 to 1 and
    // the signals stay blocked.
    if (depth_++ == 0) held_.emplace();
}

void SignalGuardedNames::LetThrough() noexcept {
    if (--depth_ == 0) held_.reset();
}

void SignalGuardedNames::Watch(const std::string& path) noexcept {
    // Handlers go in with the first name; a further Watch only replaces the path.
    if (!handlers_) handlers_.emplace();
    handlers_->Watch(path);
}

void SignalGuardedNames::Forget() noexcept { handlers_.reset(); }

}  // namespace tarvilon::cli
