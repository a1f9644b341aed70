// POSIX: the name is followed one part at a time, as the system follows it,
// symbolic links included (/dev/stdout leads to /proc/self/fd/1, /proc/self
// to /proc/<this process>), until it reaches an entry of the process's table
// of descriptors (runtime/posix/own_descriptor_folder.h): the folder is
// known by what it is, whatever the name's spelling, relative or absolute,
// and wherever /proc is mounted. The entries there are not followed: their
// links name what the descriptor had when it was opened ("/x/log",
// "/x/log (deleted)", "pipe:[123]"), not a file to replace.
#include "runtime/system/descriptor_name.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <deque>
#include <string_view>
#include <vector>

#include "runtime/system/exceptions.h"
#include "runtime/posix/link_text.h"
#include "runtime/posix/name_failure.h"
#include "runtime/posix/os_calls.h"
#include "runtime/posix/own_descriptor_folder.h"
#include "runtime/posix/protected_link.h"
#include "runtime/system/retry_on_interrupt.h"

namespace tarvilon {
namespace {

using Parts = std::vector<std::string>;

void AppendParts(std::deque<std::string>& to, std::string_view path, bool atFront) {
    std::deque<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    if (atFront)
        to.insert(to.begin(), parts.begin(), parts.end());
    else
        to.insert(to.end(), parts.begin(), parts.end());
}

bool IsNumber(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string Joined(bool absolute, const Parts& parts, const std::string& last) {
    std::string path = absolute ? "/" : "";
    for (const std::string& part : parts) path += part + "/";
    return path + last;
}

}  // namespace

std::optional<int> DescriptorNamed(OsCalls& os, const std::string& name) {
    std::deque<std::string> rest;
    AppendParts(rest, name, false);
    bool absolute = name.starts_with('/');
    Parts at;  // the place reached, every link in it followed
    int links = 0;
    while (!rest.empty()) {
        std::string part = std::move(rest.front());
        rest.pop_front();
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!at.empty() && at.back() != "..")
                at.pop_back();
            else if (!absolute)
                at.push_back(part);
            continue;
        }
        const std::string path = Joined(absolute, at, part);
        struct stat info {};
        const bool found = RetryOnInterrupt([&] { return os.LinkStatus(path.c_str(), &info); }) == 0;
        const int failure = found ? 0 : errno;
        // Nothing there: a name of a file yet to be made, or a missing folder,
        // which the replacement itself reports.
        const bool missing = failure == ENOENT || failure == ENOTDIR;
        // The table's entries are the kernel's links, and one that is not
        // open is none at all; a file that is no link is in another folder.
        if ((missing || (found && S_ISLNK(info.st_mode))) && IsNumber(part) &&
            IsOwnDescriptorFolder(os, Joined(absolute, at, ""))) {
            // Not the last part, or a trailing slash: used as a folder.
            if (!rest.empty()) return std::nullopt;
            int fd = -1;
            const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), fd);
            if (error != std::errc() || end != part.data() + part.size()) return std::nullopt;
            return fd;
        }
        if (missing) return std::nullopt;
        if (!found) throw NameFailure(os, failure, path);
        if (!S_ISLNK(info.st_mode)) {
            at.push_back(std::move(part));
            continue;
        }
        if (++links > kMostLinks) throw EInOutError(ELOOP);
        RequireFollowable(os, path, info);
        const std::optional<std::string> next = LinkText(os, path);
        if (!next) throw NameFailure(os, errno, path);
        if (next->starts_with('/')) {
            absolute = true;
            at.clear();
        }
        AppendParts(rest, *next, true);
    }
    return std::nullopt;
}

}  // namespace tarvilon
