#pragma once
// What another process does to a file or in a folder, as the kernel tells of
// it (inotify): a test waits for the deed itself instead of looking again and
// again until it shows.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace tarvilon::test {

class FileEvents {
public:
    // Watches `path` for the events in `mask` (IN_OPEN, IN_CREATE, IN_ACCESS...)
    // from now on: start watching before the process can act.
    FileEvents(const std::string& path, std::uint32_t mask);
    ~FileEvents();
    FileEvents(const FileEvents&) = delete;
    FileEvents& operator=(const FileEvents&) = delete;

    // Waits for an event on a name `wanted` accepts: an entry's name in a
    // watched folder, "" for a watched file itself. False when none came
    // within `limit`, the bound that turns a program that never acts into a
    // failure rather than a hang.
    bool WaitFor(const std::function<bool(const std::string& name)>& wanted, std::chrono::milliseconds limit);

private:
    int fd_;
};

}  // namespace tarvilon::test
