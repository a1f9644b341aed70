#pragma once
// While an output is being written to its temporary file, SIGINT, SIGTERM,
// SIGHUP, SIGPIPE and SIGBUS (a mapped input cut shorter meanwhile) remove
// that file before the process ends by the signal as it would have without us
// (so the caller still sees the signal). Signals the process ignores stay
// ignored.
//
// A signal handler can reach only static storage: the temporary file's name
// is the one piece of file-scope state, written only while the signals are
// blocked. One guard exists at a time.

#include <csignal>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>

#include "runtime/temporary_name_guard.h"

namespace tarvilon::cli {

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

class TempFileSignalGuard {
public:
    TempFileSignalGuard();
    // Forgets the file and puts the previous handlers back.
    ~TempFileSignalGuard();
    TempFileSignalGuard(const TempFileSignalGuard&) = delete;
    TempFileSignalGuard& operator=(const TempFileSignalGuard&) = delete;

    // Call these while SignalsHeldBack is alive. The name must be shorter
    // than kLongestPath.
    void Watch(const std::string& tempPath) noexcept;
    void Forget() noexcept;

    static constexpr std::size_t kLongestPath = 4096;

private:
    static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGBUS};
    struct sigaction previous_[std::size(kSignals)];
};

// The runtime's guard of temporary names (runtime/temporary_name_guard.h)
// by these signals: the handlers are in place only while a temporary file
// has a name, which is only where the file system cannot keep it unnamed.
class SignalGuardedNames final : public TemporaryNameGuard {
public:
    void HoldBack() noexcept override;
    void LetThrough() noexcept override;
    void Watch(const std::string& path) noexcept override;
    void Forget() noexcept override;

private:
    int depth_ = 0;
    std::optional<SignalsHeldBack> held_;
    std::optional<TempFileSignalGuard> handlers_;
};

}  // namespace tarvilon::cli
