#include "runtime/posix/resolved_name.h"

#include <fcntl.h>

#include <cerrno>

#include "runtime/system/exceptions.h"
#include "runtime/posix/link_text.h"
#include "runtime/posix/name_failure.h"
#include "runtime/posix/os_calls.h"
#include "runtime/posix/protected_link.h"
#include "runtime/system/folder_of.h"
#include "runtime/system/retry_on_interrupt.h"

namespace tarvilon {
namespace {

// A name is looked at again when it changed before it was opened; one that
// changes every time is another user's doing, not a program's save.
constexpr int kMostLooks = 8;

struct LookedAt {
    std::string path;  // no symbolic link at its end
    bool exists;
    struct stat status;  // of the name itself, where it exists
};

// Raises EInOutError (a loop of links: ELOOP; a protected link: EACCES).
LookedAt ResolveLinks(OsCalls& os, const std::string& name) {
    std::string path = name;
    for (int hops = 0; hops <= kMostLinks; ++hops) {
        struct stat info {};
        if (RetryOnInterrupt([&] { return os.LinkStatus(path.c_str(), &info); }) != 0) {
            if (errno == ENOENT) return {path, false, {}};
            throw NameFailure(os, errno, path);
        }
        if (!S_ISLNK(info.st_mode)) return {path, true, info};
        RequireFollowable(os, path, info);
        const std::optional<std::string> next = LinkText(os, path);
        if (!next) throw NameFailure(os, errno, path);
        path = next->starts_with('/') ? *next : FolderOf(path) + "/" + *next;
    }
    throw EInOutError(ELOOP);
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

// The look (lstat, link by link) and the open are two lookups of the name,
// and another user may change it in between: the open must act as the look
// decided. Its last step has O_NOFOLLOW, so the open follows no link there:
// a link swapped in after the look fails it (ELOOP), and the name is looked
// at anew, where that link meets the rule. What the open found is what was
// looked at (the same device and inode), or again the name is looked at
// anew. A swap anywhere else gains nothing. A link on the way passed the
// rule, and who may swap it can only put in one that passes too: in a
// shared folder (sticky, everyone may write) only the link's owner or the
// folder's may, the caller or the folder's owner. A folder on the way can be
// swapped only by someone whose link inside it, or in its place, the rule
// lets through (in their own folder, or where the folder is not shared). The
// one swap the rule would refuse is another user's own file, in a shared
// folder not theirs, for a link: at the last step.
OpenedName OpenWhereLinksLead(OsCalls& os, const std::string& name, int flags) {
    for (int look = 1;; ++look) {
        const LookedAt seen = ResolveLinks(os, name);
        OpenedName opened{seen.path, UniqueFd(os, -1), {}};
        if (!seen.exists) return opened;
        opened.file = UniqueFd(os, RetryOnInterrupt([&] { return os.Open(seen.path.c_str(), flags | O_NOFOLLOW, 0); }));
        if (opened.file.IsOpen()) {
            if (RetryOnInterrupt([&] { return os.Stat(opened.file.Get(), &opened.status); }) != 0)
                throw EInOutError(errno);
            if (SameFile(opened.status, seen.status)) return opened;
            opened.file.Reset();
        } else if (errno != ELOOP && errno != ENOENT) {
            throw NameFailure(os, errno, seen.path);
        }
        // A link now, gone, or another file.
        if (look == kMostLooks) throw EInOutError(EACCES);
    }
}

}  // namespace tarvilon
