/*
 * Walks a chain of symbolic links by hand, one link per pass, checking each with RequireFollowable
 * before reading it, until a name is no link or does not exist.
 */
#include "runtime/posix/resolved_name.h"

#include <limits.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "runtime/exceptions.h"
#include "runtime/posix/name_failure.h"
#include "runtime/posix/os_calls.h"
#include "runtime/posix/protected_link.h"
#include "runtime/retry_on_interrupt.h"

namespace tarvilon {
namespace {

constexpr int kMostLinks = 40;  // as the kernel's own limit

}  // namespace

std::string FolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // "out.txt" has no parent part and gives ".", while "/out.txt" gives "/".
    return folder.empty() ? "." : folder;
}

ResolvedName ResolveLinks(OsCalls& os, const std::string& name) {
    std::string path = name;
    std::vector<char> target(PATH_MAX);
    // Up to 40 links are followed, and the 41st pass looks at what the last one names; a chain of
    // 41 ends in ELOOP.
    for (int hops = 0; hops <= kMostLinks; ++hops) {
        struct stat info {};
        if (RetryOnInterrupt([&] { return os.LinkStatus(path.c_str(), &info); }) != 0) {
            if (errno == ENOENT) return {path, false};
            throw NameFailure(os, errno, path);
        }
        if (!S_ISLNK(info.st_mode)) return {path, true};
        RequireFollowable(os, path, info);
        const ssize_t length = RetryOnInterrupt([&] { return os.ReadLink(path.c_str(), target.data(), target.size()); });
        if (length < 0) throw NameFailure(os, errno, path);
        // A full buffer may hold a cut-off target, so it is refused.
        if (static_cast<std::size_t>(length) >= target.size()) throw EInOutError(ENAMETOOLONG);
        const std::string next(target.data(), static_cast<std::size_t>(length));
        // A relative target counts from the link's own folder: "/a/b" pointing to "../c" becomes
        // "/a/../c".
        path = next.starts_with('/') ? next : FolderOf(path) + "/" + next;
    }
    throw EInOutError(ELOOP);
}

}  // namespace tarvilon
