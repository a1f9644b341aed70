#include <fcntl.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "cli/output/process_guard.h"
#include "cli/run_cli.h"

namespace tarvilon::cli {
namespace {

// Whether standard descriptor `fd` was closed; if so, a placeholder takes it.
// The placeholder is no file at all (an epoll instance): reading or writing
// it fails, and /dev/stdin or /proc/self/fd/0 cannot open it again ("No such
// device or address"), so that even by such a name the closed stream is not
// mistaken for an empty input or a sink that takes everything. The calls go
// straight to the system, not through the seam: this happens once, before
// any run, and a test sees its effect by starting the program with its
// descriptors closed.
bool HoldIfClosed(int fd, bool& held) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) return false;
    // The lowest free descriptor is taken, and the lower ones are open or
    // held already: the placeholder lands on `fd`.
    held = ::epoll_create1(EPOLL_CLOEXEC) == fd;
    return true;
}

}  // namespace

std::optional<CliEnvironment> ProcessEnvironment() {
    CliEnvironment environment{SystemOsCalls()};
    for (int* fd : {&environment.input, &environment.output, &environment.error}) {
        bool held = false;
        if (HoldIfClosed(*fd, held)) {
            if (!held) return std::nullopt;
            *fd = -1;
        }
    }
    environment.errorIsTerminal = environment.error >= 0 && ::isatty(environment.error) == 1;
    const char* tmpdir = std::getenv("TMPDIR");
    if (tmpdir && *tmpdir) environment.spoolFolder = tmpdir;
    environment.guard = &ProcessGuard();
    return environment;
}

}  // namespace tarvilon::cli
