/*
 * Reads a symbolic link's target; on failure the result is empty and errno tells the caller why.
 */
#include "runtime/posix/link_text.h"

#include <limits.h>

#include <cerrno>

#include "runtime/system/exceptions.h"
#include "runtime/system/retry_on_interrupt.h"

namespace tarvilon {

std::optional<std::string> LinkText(OsCalls& os, const std::string& path) {
    char text[PATH_MAX];
    const ssize_t length = RetryOnInterrupt([&] { return os.ReadLink(path.c_str(), text, sizeof text); });
    if (length < 0) return std::nullopt;
    // readlink cuts long text silently, so a full buffer may be a cut one and is refused.
    if (static_cast<std::size_t>(length) >= sizeof text) throw EInOutError(ENAMETOOLONG);
    return std::string(text, static_cast<std::size_t>(length));
}

}  // namespace tarvilon
