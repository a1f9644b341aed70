#include "runtime/system/input_file.h"

#include <fcntl.h>

#include <cerrno>

#include "runtime/exceptions.h"
#include "runtime/retry_on_interrupt.h"
#include "runtime/system/last_call.h"
#include "runtime/unique_fd.h"

namespace tarvilon {

int OpenInputFile(OsCalls& os, const std::string& name) {
    UniqueFd fd(os, RetryOnInterrupt([&] { return os.Open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY, 0); }));
    if (!fd.IsOpen()) throw NameFailure(os, errno, name);
    struct stat info {};
    if (RetryOnInterrupt([&] { return os.Stat(fd.Get(), &info); }) != 0) throw LastCallFailure();
    // A folder opens on Linux but holds no text; say so before anything is read.
    if (S_ISDIR(info.st_mode)) throw EInOutError(EISDIR);
    if (RetryOnInterrupt([&] { return os.Lock(fd.Get(), F_RDLCK); }) != 0) throw LastCallFailure();
    return fd.Release();
}

}  // namespace tarvilon
