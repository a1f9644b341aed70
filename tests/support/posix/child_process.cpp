#include "tests/support/posix/child_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <set>
#include <stdexcept>

#include "tests/support/test_watchdog.h"

namespace tarvilon::test {
namespace {

// The children not reaped yet, for the watchdog to kill.
struct Running {
    std::mutex mutex;
    std::set<pid_t> pids;
};

Running& Children() {
    static Running* const running = new Running;  // never destroyed: the watchdog may need it to the end
    return *running;
}

// On the watchdog's thread, the program about to abort: the main thread,
// hung, takes the lock for a moment at most.
void KillEveryChild() {
    Running& running = Children();
    const std::lock_guard lock(running.mutex);
    for (const pid_t pid : running.pids) kill(pid, SIGKILL);
}

void Track(pid_t pid) {
    static std::once_flag registered;
    std::call_once(registered, [] { EndOnTimeout(KillEveryChild); });
    Running& running = Children();
    const std::lock_guard lock(running.mutex);
    running.pids.insert(pid);
}

void Forget(pid_t pid) {
    Running& running = Children();
    const std::lock_guard lock(running.mutex);
    running.pids.erase(pid);
}

}  // namespace

ChildProcess::ChildProcess(pid_t pid) : pid_(pid) {
    if (pid_ > 0) Track(pid_);
}

ChildProcess ChildProcess::Fork() { return ChildProcess(fork()); }

ChildProcess::ChildProcess(ChildProcess&& other) noexcept : pid_(other.pid_) { other.pid_ = 0; }

ChildProcess::~ChildProcess() {
    if (!Running()) return;
    try {
        KillAndReap();
    } catch (const std::exception&) {  // not ours to reap after all: nothing to end
    }
}

void ChildProcess::Signal(int signal) const {
    if (!Running()) throw std::logic_error("no child process to signal");
    kill(pid_, signal);
}

bool ChildProcess::EndsWithin(std::chrono::milliseconds limit) const {
    if (!Running()) throw std::logic_error("no child process to watch");
    // Through syscall: Debian 12's <sys/pidfd.h> declares it without C linkage.
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    if (pidfd < 0) throw std::runtime_error("pidfd_open failed");
    pollfd ready{pidfd, POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int got = 0;
    do {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        got = poll(&ready, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
    } while (got < 0 && errno == EINTR);
    close(pidfd);
    return got > 0;
}

int ChildProcess::Reap() {
    if (!Running()) throw std::logic_error("no child process to reap");
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error("waitpid failed");
    }
    Forget(pid_);
    pid_ = 0;
    return status;
}

int ChildProcess::KillAndReap() {
    if (!Running()) throw std::logic_error("no child process to kill");  // kill(0) would end the process group
    kill(pid_, SIGKILL);
    return Reap();
}

}  // namespace tarvilon::test
