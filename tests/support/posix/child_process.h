#pragma once
// A process a test started (posix_spawn, Fork), ended with the test: one
// still running when its object goes (an assertion failed and returned, an
// exception flew) is killed and reaped there, and the watchdog kills every
// one still running before it ends a program whose test ran out of time
// (test_watchdog.h). So no test leaves a program, a pipe's writer or a
// forked run behind it, also when it fails.

#include <sys/types.h>

#include <chrono>

namespace tarvilon::test {

class ChildProcess {
public:
    // `pid` as fork or posix_spawn gave it; in the child of a fork (0) the
    // object owns nothing.
    explicit ChildProcess(pid_t pid);
    // fork(): a test's own child process, or in that child an object that
    // owns nothing.
    static ChildProcess Fork();
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&&) = delete;
    ~ChildProcess();

    pid_t Pid() const { return pid_; }
    bool Running() const { return pid_ > 0; }

    // Sends it `signal`; nothing once it is reaped (kill(0) or kill(-1)
    // would signal others).
    void Signal(int signal) const;
    // Whether it ends within `limit`, watched through a pidfd: no polling,
    // no sleeps. It is not reaped.
    bool EndsWithin(std::chrono::milliseconds limit) const;
    // Waits for it to end and reaps it: its wait status.
    int Reap();
    // Kills it (SIGKILL) and reaps it: its wait status.
    int KillAndReap();

private:
    pid_t pid_;
};

}  // namespace tarvilon::test
