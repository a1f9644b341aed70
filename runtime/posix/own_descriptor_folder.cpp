#include "runtime/posix/own_descriptor_folder.h"

#include <sys/stat.h>

#include <cerrno>

#include "runtime/posix/link_text.h"
#include "runtime/system/exceptions.h"
#include "runtime/system/retry_on_interrupt.h"
#include "runtime/system/unique_fd.h"

namespace tarvilon {
namespace {

// What says only that the entry is not a link of the kernel's to our pipe:
// none there, none a link, a folder on the way that is none, another
// process's table (the kernel lets nobody read it who may not trace that
// process), links that lead round in a loop.
bool SaysNotThere(int code) {
    return code == ENOENT || code == ENOTDIR || code == EINVAL || code == EACCES || code == EPERM || code == ELOOP;
}

}  // namespace

bool IsOwnDescriptorFolder(OsCalls& os, const std::string& folder) {
    int ends[2];
    if (os.MakePipe(ends) != 0) throw EInOutError(errno);
    const UniqueFd readEnd(os, ends[0]), writeEnd(os, ends[1]);
    struct stat pipe {};
    if (RetryOnInterrupt([&] { return os.Stat(readEnd.Get(), &pipe); }) != 0) throw EInOutError(errno);
    const std::string entry =
        (folder.empty() || folder.ends_with('/') ? folder : folder + "/") + std::to_string(readEnd.Get());
    // The kernel's own link says "pipe:[<its number>]", a name that leads
    // nowhere when followed as text. A link someone made to our table
    // (a folder of links "5" -> /proc/self/fd/5) says where it leads instead,
    // so it is no sign of the folder's other entries: "1" there may lead to
    // our descriptor 2.
    const std::optional<std::string> text = LinkText(os, entry);
    if (!text) {
        if (SaysNotThere(errno)) return false;
        throw EInOutError(errno);
    }
    if (*text != "pipe:[" + std::to_string(pipe.st_ino) + "]") return false;
    // And a link that says so as text, followed, is none of ours.
    struct stat led {};
    if (RetryOnInterrupt([&] { return os.StatPath(entry.c_str(), &led); }) != 0) {
        if (SaysNotThere(errno)) return false;
        throw EInOutError(errno);
    }
    return led.st_dev == pipe.st_dev && led.st_ino == pipe.st_ino;
}

}  // namespace tarvilon
