#pragma once
// Ways of reaching the process's table of descriptors other than
// /proc/self/fd, for the tests that make sure each is known as that table:
// a chain of ".." up to the root, and /proc mounted a second time.

#include <string>

namespace tarvilon::test {

// The process's current folder.
std::string CurrentFolder();

// "../" as often as it takes to climb from `folder` (a path as the system
// takes it) to the root, and once more: ".." at the root is the root.
std::string UpToTheRoot(const std::string& folder);

// /proc mounted again at `at`, an empty folder, for the object's lifetime
// (unmounted when it goes). Only root may mount it; where the mount fails,
// mounted() is false and Why() says what to skip a test with.
class SecondProcMount {
public:
    explicit SecondProcMount(std::string at);
    ~SecondProcMount();
    SecondProcMount(const SecondProcMount&) = delete;
    SecondProcMount& operator=(const SecondProcMount&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }

private:
    std::string at_;
    bool mounted_ = false;
    std::string why_;
};

}  // namespace tarvilon::test
