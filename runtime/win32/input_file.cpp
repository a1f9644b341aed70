#include "runtime/system/input_file.h"

#include "runtime/system/last_call.h"
#include "runtime/win32/os_calls.h"

namespace tarvilon {

int OpenToRead(OsCalls& os, const std::string& name) {
    const int fd = os.OpenForReading(name.c_str());
    if (fd < 0) throw LastCallFailure();
    return fd;
}

// The share mode does what POSIX needs a lock for, and a folder cannot be
// opened as a file at all ("File access denied").
int OpenInputFile(OsCalls& os, const std::string& name) { return OpenToRead(os, name); }

}  // namespace tarvilon
