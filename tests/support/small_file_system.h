#pragma once
// A small file system of its own, mounted on an empty folder for a test that
// fills it as someone else would, so that a write fails as on a full disk
// for real rather than through the seam. POSIX mounts a tmpfs, which only
// root may; Windows mounts none for a test. Where none is mounted, mounted()
// is false and Why() says why.
// Defined once per system: posix/small_file_system.cpp, win32/small_file_system.cpp.

#include <string>

namespace tarvilon::test {

class SmallFileSystem {
public:
    SmallFileSystem(std::string at, int kilobytes);
    ~SmallFileSystem();  // unmounts what Unmount has not
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }
    // Unmounts it now; whether that worked (nothing of it may be in use, not
    // even as the current folder).
    bool Unmount();

private:
    std::string at_;
    bool mounted_ = false;
    std::string why_;
};

}  // namespace tarvilon::test
