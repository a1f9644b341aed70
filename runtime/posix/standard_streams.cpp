// POSIX: standard streams are bytes already, and terminals take UTF-8.
#include "runtime/system/standard_streams.h"

#include <unistd.h>

#include "runtime/retry_on_interrupt.h"

namespace tarvilon {

void UseBinaryStandardStreams() {}

void WriteMessage(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = RetryOnInterrupt([&] { return ::write(fd, text.data(), text.size()); });
        if (n <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace tarvilon
