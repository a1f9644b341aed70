#include "tests/support/small_file_system.h"

#include <utility>

namespace tarvilon::test {

SmallFileSystem::SmallFileSystem(std::string at, int) : at_(std::move(at)) {
    why_ = "Windows mounts no file system for a test";
}

SmallFileSystem::~SmallFileSystem() = default;

bool SmallFileSystem::Unmount() { return false; }

}  // namespace tarvilon::test
