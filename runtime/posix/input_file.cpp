/*
 * Opens files for reading; an input file is also checked to be no folder and locked for reading
 * before its descriptor is handed out. The caller must close what it gets.
 */
#include "runtime/system/input_file.h"

#include <fcntl.h>

#include <cerrno>

#include "runtime/system/exceptions.h"
#include "runtime/posix/name_failure.h"
#include "runtime/posix/os_calls.h"
#include "runtime/system/retry_on_interrupt.h"
#include "runtime/system/last_call.h"
#include "runtime/system/unique_fd.h"

namespace tarvilon {

int OpenToRead(OsCalls& os, const std::string& name) {
    // O_NOCTTY keeps a terminal opened by name from becoming the controlling one; O_CLOEXEC keeps
    // the descriptor out of programs started by exec.
    const int fd = RetryOnInterrupt([&] { return os.Open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY, 0); });
    if (fd < 0) throw NameFailure(os, errno, name);
    return fd;
}

int OpenInputFile(OsCalls& os, const std::string& name) {
    // Held here so that a throw below closes it, until Release.
    UniqueFd fd(os, OpenToRead(os, name));
    struct stat info {};
    if (RetryOnInterrupt([&] { return os.Stat(fd.Get(), &info); }) != 0) throw LastCallFailure();
    // A folder opens on Linux but holds no text; say so before anything is read.
    if (S_ISDIR(info.st_mode)) throw EInOutError(EISDIR);
    if (RetryOnInterrupt([&] { return os.Lock(fd.Get(), F_RDLCK); }) != 0) throw LastCallFailure();
    return fd.Release();
}

}  // namespace tarvilon
