#pragma once
// Real calls, except the one a test picks: the Nth call of any kind fails with
// a chosen errno, once or from then on. Tracks the descriptors it opened, so a
// test can see that a failed run leaves none open.

#include <set>
#include <string>
#include <vector>

#include "cli/file_system_calls.h"

namespace tarvilon::test {

class FaultInjectingFileSystemCalls final : public cli::FileSystemCalls {
public:
    void FailAt(int callNumber, int errorCode, bool forGood) {
        failAt_ = callNumber;
        errorCode_ = errorCode;
        forGood_ = forGood;
    }
    bool Fired() const { return fired_; }
    const std::set<int>& OpenDescriptors() const { return open_; }
    // The syncs and renames, in order: "fsync", "rename".
    const std::vector<std::string>& SyncsAndRenames() const { return syncsAndRenames_; }

    int Open(const char* path, int flags, mode_t mode) override;
    ssize_t Read(int fd, void* buffer, std::size_t size) override;
    ssize_t Write(int fd, const void* buffer, std::size_t size) override;
    int Close(int fd) override;
    int Lock(int fd, short type) override;
    int Truncate(int fd, off_t length) override;
    int Stat(int fd, struct stat* info) override;
    int StatPath(const char* path, struct stat* info) override;
    int MakeTemp(char* pathTemplate) override;
    int Fsync(int fd) override;
    int Fchmod(int fd, mode_t mode) override;
    int Fchown(int fd, uid_t owner, gid_t group) override;
    int Rename(const char* from, const char* to) override;
    int Unlink(const char* path) override;
    off_t Seek(int fd, off_t offset, int whence) override;
    void* MapForReading(int fd, off_t offset, std::size_t length) override;
    int Unmap(void* address, std::size_t length) override;

private:
    bool ShouldFail();
    int Opened(int fd);

    cli::FileSystemCalls& real_ = cli::SystemFileSystemCalls();
    int failAt_ = 0;
    int errorCode_ = 0;
    bool forGood_ = false;
    int calls_ = 0;
    bool fired_ = false;
    std::set<int> open_;
    std::vector<std::string> syncsAndRenames_;
};

}  // namespace tarvilon::test
