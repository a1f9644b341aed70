#include "toolkit/qt/settings_sweep.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace tarvilon::toolkit::qt {
namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT};

// What the handler works with. A signal handler has no object to ask, so it
// lives here, made before the handlers are set and read-only while they are.
struct Sweep {
    std::atomic<int> parent{-1};  // the folder's parent, open; -1 once swept or stopped
    char name[NAME_MAX + 1] = {};
    dev_t device = 0;
    ino_t inode = 0;
    struct sigaction previous[std::size(kEndingSignals)] = {};
    bool handled[std::size(kEndingSignals)] = {};
};
constinit Sweep sweep;

// Only calls a signal handler may make. Claims the folder first, so that a
// second signal, or exit() after one, does nothing.
void RemoveFolder() noexcept {
    const int parent = sweep.parent.exchange(-1);
    if (parent < 0) return;
    const int savedErrno = errno;
    const int folder = openat(parent, sweep.name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat status {};
    if (folder >= 0 && fstat(folder, &status) == 0 && status.st_dev == sweep.device && status.st_ino == sweep.inode) {
        // Removing entries while the folder is read may hide some from the
        // read: each pass reads it from its start, until one removes nothing.
        for (int pass = 0; pass < 8; ++pass) {
            bool removed = false;
            lseek(folder, 0, SEEK_SET);
            alignas(dirent64) char entries[4096];
            for (ssize_t length; (length = getdents64(folder, entries, sizeof entries)) > 0;) {
                for (ssize_t at = 0; at < length;) {
                    const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
                    at += entry->d_reclen;
                    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
                    if (unlinkat(folder, entry->d_name, 0) == 0) removed = true;
                }
            }
            if (!removed) break;
        }
        unlinkat(parent, sweep.name, AT_REMOVEDIR);
    }
    if (folder >= 0) close(folder);
    close(parent);
    errno = savedErrno;
}

void RemoveFolderAndEnd(int signal) {
    RemoveFolder();
    // SA_RESETHAND gave the signal its default action back: raised again,
    // it ends the program as soon as this handler returns.
    std::raise(signal);
}

void RemoveFolderAtExit() { RemoveFolder(); }

}  // namespace

void SweepAtTheEnd(const std::string& folder) {
    StopSweeping();
    const std::size_t slash = folder.rfind('/');
    const std::string parentName = slash == 0 ? "/" : folder.substr(0, slash);
    const std::string name = folder.substr(slash + 1);
    if (slash == std::string::npos || name.empty() || name.size() >= sizeof sweep.name) return;
    const int parent = open(parentName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat status {};
    if (parent < 0) return;
    if (fstatat(parent, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(status.st_mode)) {
        close(parent);
        return;
    }
    std::memcpy(sweep.name, name.c_str(), name.size() + 1);
    sweep.device = status.st_dev;
    sweep.inode = status.st_ino;
    sweep.parent.store(parent);

    static const bool atExitSet = std::atexit(RemoveFolderAtExit) == 0;
    (void)atExitSet;
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
        struct sigaction current {};
        sigaction(kEndingSignals[i], nullptr, &current);
        if (current.sa_handler == SIG_IGN) continue;  // as nohup or a script's `&` left it
        struct sigaction handler {};
        handler.sa_handler = RemoveFolderAndEnd;
        handler.sa_flags = SA_RESETHAND | SA_RESTART;
        sigemptyset(&handler.sa_mask);
        sweep.handled[i] = sigaction(kEndingSignals[i], &handler, &sweep.previous[i]) == 0;
    }
}

void StopSweeping() {
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
        if (sweep.handled[i]) sigaction(kEndingSignals[i], &sweep.previous[i], nullptr);
        sweep.handled[i] = false;
    }
    const int parent = sweep.parent.exchange(-1);
    if (parent >= 0) close(parent);
}

}  // namespace tarvilon::toolkit::qt
