// POSIX: standard streams are bytes already, and terminals take UTF-8.
#include "runtime/system/standard_streams.h"

#include <fcntl.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <cerrno>
#include <span>

#include "runtime/system/write_until_done.h"

namespace tarvilon {

void UseBinaryStandardStreams() {}

void WriteMessage(int fd, std::string_view text) {
    WriteUntilDone(std::span(text), [&](std::span<const char> rest) { return ::write(fd, rest.data(), rest.size()); });
}

StartingStream HoldIfClosed(int fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) return StartingStream::kOpen;
    // The lowest free descriptor is taken, and the lower ones are open or
    // held already: the placeholder lands on `fd`.
    return ::epoll_create1(EPOLL_CLOEXEC) == fd ? StartingStream::kClosedAndHeld : StartingStream::kClosedUnheld;
}

bool ShowsProgress(int fd) { return ::isatty(fd) == 1; }

}  // namespace tarvilon
