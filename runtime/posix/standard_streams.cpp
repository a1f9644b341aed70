// POSIX: standard streams are bytes already, and terminals take UTF-8.
#include "runtime/system/standard_streams.h"

#include <unistd.h>

#include <span>

#include "runtime/write_until_done.h"

namespace tarvilon {

void UseBinaryStandardStreams() {}

void WriteMessage(int fd, std::string_view text) {
    WriteUntilDone(std::span(text), [&](std::span<const char> rest) { return ::write(fd, rest.data(), rest.size()); });
}

}  // namespace tarvilon
