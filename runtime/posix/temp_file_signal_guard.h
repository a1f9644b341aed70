#pragma once
// Where the file system cannot keep a temporary file unnamed, every signal
// that would end the process (all of them but SIGKILL, which nothing can
// catch) removes the named temporary file first; the process then ends by
// the signal as it would have without us, so the caller still sees it. The
// list of those signals is kept in one place, runtime/posix/terminating_signals.h.
// A signal the process was started with ignored stays ignored: the run goes
// on (nohup).
//
// A signal handler can reach only static storage: the temporary file's name
// is the one piece of file-scope state, written only while the signals are
// blocked. One guard watches at a time.

#include <csignal>
#include <cstddef>
#include <string>

#include "runtime/posix/terminating_signals.h"

namespace tarvilon {

// Holds those signals back for its lifetime, so that creating or renaming
// the temporary file and telling the guard about it happen as one step.
class SignalsHeldBack {
public:
    SignalsHeldBack();
    ~SignalsHeldBack();
    SignalsHeldBack(const SignalsHeldBack&) = delete;
    SignalsHeldBack& operator=(const SignalsHeldBack&) = delete;

private:
    sigset_t previous_;
};

// Sets the handlers for its lifetime and puts the previous ones back after.
class TempFileSignalGuard {
public:
    TempFileSignalGuard();
    // Forgets the file and puts the previous handlers back.
    ~TempFileSignalGuard();
    TempFileSignalGuard(const TempFileSignalGuard&) = delete;
    TempFileSignalGuard& operator=(const TempFileSignalGuard&) = delete;

    // Call these while SignalsHeldBack is alive. A name too long to keep is
    // cut; the system makes none that long (PATH_MAX).
    void Watch(const std::string& tempPath) noexcept;
    void Forget() noexcept;

    static constexpr std::size_t kLongestPath = 4096;

private:
    ReplacedHandlers handlers_;
};

}  // namespace tarvilon
