#include "runtime/posix/new_file_mode.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "runtime/system/exceptions.h"
#include "runtime/posix/os_calls.h"
#include "runtime/system/retry_on_interrupt.h"
#include "runtime/system/unique_fd.h"

namespace tarvilon {
namespace {

constexpr mode_t kCreationMode = 0666;

// Every failed call is reported, the close of what was only read among them.
template <typename Result>
Result Closed(UniqueFd& fd, Result result) {
    if (fd.Close() != 0 && errno != EINTR) throw EInOutError(errno);
    return result;
}

// The stored form of a POSIX ACL (Linux's system.posix_acl_* attributes): a
// 4-byte version, then entries of a 2-byte tag, 2-byte permissions and
// 4-byte id, all little-endian.
constexpr std::size_t kAclHeader = 4, kAclEntry = 8;
constexpr unsigned kUserObj = 0x01, kGroupObj = 0x04, kMask = 0x10, kOther = 0x20;

unsigned Little16(const unsigned char* bytes) { return bytes[0] | (unsigned{bytes[1]} << 8); }

// The permission bits a default ACL gives a new file: the owner's, the
// mask's (the owning group's where there is no mask) and the others'.
std::optional<mode_t> ModeOfDefaultAcl(const std::vector<unsigned char>& acl) {
    if (acl.size() < kAclHeader || (acl.size() - kAclHeader) % kAclEntry != 0) return std::nullopt;
    unsigned owner = 0, group = 0, mask = 0, other = 0;
    bool hasMask = false;
    for (std::size_t at = kAclHeader; at < acl.size(); at += kAclEntry) {
        const unsigned tag = Little16(&acl[at]), permissions = Little16(&acl[at + 2]) & 07;
        if (tag == kUserObj) owner = permissions;
        if (tag == kGroupObj) group = permissions;
        if (tag == kOther) other = permissions;
        if (tag == kMask) {
            mask = permissions;
            hasMask = true;
        }
    }
    return static_cast<mode_t>((owner << 6) | ((hasMask ? mask : group) << 3) | other);
}

std::optional<mode_t> DefaultAclMode(OsCalls& os, const std::string& folder) {
    UniqueFd fd(os, RetryOnInterrupt([&] { return os.Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0); }));
    // A folder the user may write but not read: its default ACL, if any,
    // cannot be known, and the umask is the best guess.
    if (!fd.IsOpen() && errno == EACCES) return std::nullopt;
    if (!fd.IsOpen()) throw EInOutError(errno);
    static constexpr char kName[] = "system.posix_acl_default";
    for (;;) {
        const ssize_t size = RetryOnInterrupt([&] { return os.GetAttribute(fd.Get(), kName, nullptr, 0); });
        // No default ACL, or a file system that keeps none.
        if (size < 0 && (errno == ENODATA || errno == ENOTSUP || errno == EOPNOTSUPP)) return Closed(fd, std::nullopt);
        if (size < 0) throw EInOutError(errno);
        std::vector<unsigned char> acl(static_cast<std::size_t>(size));
        const ssize_t got = RetryOnInterrupt([&] { return os.GetAttribute(fd.Get(), kName, acl.data(), acl.size()); });
        if (got < 0 && errno == ERANGE) continue;  // grew in between
        if (got < 0 && errno == ENODATA) return Closed(fd, std::nullopt);
        if (got < 0) throw EInOutError(errno);
        acl.resize(static_cast<std::size_t>(got));
        return Closed(fd, ModeOfDefaultAcl(acl));
    }
}

// The umask as it is now, from /proc/self/status: asking umask() itself
// means setting it, which would race with other threads making files.
std::optional<mode_t> UmaskNow(OsCalls& os) {
    UniqueFd fd(os, RetryOnInterrupt([&] { return os.Open("/proc/self/status", O_RDONLY | O_CLOEXEC, 0); }));
    if (!fd.IsOpen() && errno == ENOENT) return std::nullopt;  // no /proc here
    if (!fd.IsOpen()) throw EInOutError(errno);
    std::string status;
    char chunk[4096];
    for (;;) {
        const ssize_t got = RetryOnInterrupt([&] { return os.Read(fd.Get(), chunk, sizeof chunk); });
        if (got < 0) throw EInOutError(errno);
        if (got == 0) break;
        status.append(chunk, static_cast<std::size_t>(got));
    }
    Closed(fd, 0);
    static constexpr std::string_view kField = "\nUmask:";
    const std::size_t at = status.find(kField);
    if (at == std::string::npos) return std::nullopt;
    char* end = nullptr;
    const unsigned long mask = std::strtoul(status.c_str() + at + kField.size(), &end, 8);
    if (end == status.c_str() + at + kField.size()) return std::nullopt;
    return static_cast<mode_t>(mask & 0777);
}

// Where /proc is not there: set and put back at once.
mode_t UmaskBySetting() {
    const mode_t mask = umask(022);
    umask(mask);
    return mask;
}

}  // namespace

mode_t NewFileMode(OsCalls& os, const std::string& folder) {
    if (const std::optional<mode_t> acl = DefaultAclMode(os, folder)) return kCreationMode & *acl;
    const std::optional<mode_t> mask = UmaskNow(os);
    return kCreationMode & ~(mask ? *mask : UmaskBySetting());
}

}  // namespace tarvilon
