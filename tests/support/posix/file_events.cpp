/*
 * Turns inotify's stream of records into a wait for one matching name. The constructor sets up a
 * single watch, after which the kernel queues events even while nobody waits; WaitFor then polls,
 * reads a batch and offers each name to the predicate until one fits or the deadline passes.
 */
#include "tests/support/posix/file_events.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace tarvilon::test {

FileEvents::FileEvents(const std::string& path, std::uint32_t mask) : fd_(inotify_init1(IN_CLOEXEC)) {
    if (fd_ < 0) throw std::runtime_error("inotify_init1 failed");
    if (inotify_add_watch(fd_, path.c_str(), mask) < 0) {
        // The destructor does not run when a constructor throws, so the descriptor is closed here.
        close(fd_);
        throw std::runtime_error("cannot watch " + path);
    }
}

FileEvents::~FileEvents() { close(fd_); }

bool FileEvents::WaitFor(const std::function<bool(const std::string& name)>& wanted, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{fd_, POLLIN, 0};
        // Recomputed each round, so unwanted events do not extend the limit. Clamped at 0 because
        // a negative timeout makes poll wait forever.
        const int got = poll(&ready, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        const ssize_t n = read(fd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error("cannot read inotify events");
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (wanted(event->len ? std::string(event->name) : std::string())) return true;
            // Records vary in length: a 16-byte header with len 16 puts the next one 32 bytes on.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

}  // namespace tarvilon::test
