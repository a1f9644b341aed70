/*
 * Creates a temporary file in a folder, unnamed through O_TMPFILE where the file system and kernel
 * allow it and otherwise under a random name, and later gives it a name or takes the name away. An
 * empty file.name means the file has none, and the removing functions branch on that. When a guard
 * is passed, it hears of a name after the name exists and forgets it after the name is gone.
 */
#include "runtime/temporary_file.h"

#include <fcntl.h>

#include <cerrno>
#include <random>

#include "runtime/exceptions.h"
#include "runtime/retry_on_interrupt.h"

namespace tarvilon {
namespace {

// Names are tried until one is free; so many taken means something is wrong.
constexpr int kNameAttempts = 100;

std::string FreshName(const std::string& folder) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::string name = folder + "/.tarvilon-";
    // sizeof counts the terminating zero too, so one is taken off and the index runs from 0 to 61.
    for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    return name;
}

// A folder that is not there is "path not found" whatever it is called.
EInOutError FolderFailure(int errorCode) {
    return EInOutError(errorCode, errorCode == ENOENT ? IoCondition::kPathNotFound : ConditionOf(errorCode));
}

}  // namespace

TemporaryFile CreateTemporaryFile(OsCalls& os, const std::string& folder, TemporaryNameGuard* guard) {
    TemporaryFile file{UniqueFd(os, RetryOnInterrupt([&] {
                           return os.Open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, kTemporaryFileMode);
                       })),
                       {},
                       {}};
    if (file.fd.IsOpen()) return file;
    // EOPNOTSUPP: this file system keeps no unnamed files; EISDIR, EINVAL:
    // this kernel knows none.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) throw FolderFailure(errno);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string name = FreshName(folder);
        // Held from before the open until the guard knows the name; a signal between the two would
        // end the process and leave the file behind.
        HeldBack held(guard);
        const int fd = RetryOnInterrupt(
            [&] { return os.Open(name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOCTTY, kTemporaryFileMode); });
        if (fd >= 0) {
            file.fd = UniqueFd(os, fd);
            file.name = std::move(name);
            if (guard) guard->Watch(file.name);
            return file;
        }
        if (errno != EEXIST) throw FolderFailure(errno);
    }
    throw EInOutError(EEXIST);
}

UniqueFd CreateUnnamedFile(OsCalls& os, const std::string& folder, TemporaryNameGuard* guard) {
    TemporaryFile file = CreateTemporaryFile(os, folder, guard);
    if (!file.name.empty()) {
        HeldBack held(guard);
        if (RetryOnInterrupt([&] { return os.Unlink(file.name.c_str()); }) != 0) {
            // Kept first, since the second removal may overwrite errno.
            const int error = errno;
            RemoveTemporaryName(os, file, guard);  // once more, or the guard keeps watching
            throw FolderFailure(error);
        }
        if (guard) guard->Forget();
        file.name.clear();
    }
    return std::move(file.fd);
}

// The caller must hold the signals back, as ReplacingFile::CommitByRename does, because the link
// and Watch are separate steps here. A taken name fails with EEXIST and is not replaced, so it
// costs only one of the attempts.
void NameTemporaryFile(OsCalls& os, TemporaryFile& file, const std::string& folder, TemporaryNameGuard* guard) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string name = FreshName(folder);
        if (RetryOnInterrupt([&] { return os.Link(file.fd.Get(), name.c_str()); }) == 0) {
            file.name = std::move(name);
            if (guard) guard->Watch(file.name);
            return;
        }
        if (errno != EEXIST) throw FolderFailure(errno);
    }
    throw EInOutError(EEXIST);
}

// The result of the unlink is dropped, so this can run while another failure is being reported.
// Clearing the name makes a second call do nothing.
void RemoveTemporaryName(OsCalls& os, TemporaryFile& file, TemporaryNameGuard* guard) noexcept {
    if (file.name.empty()) return;
    HeldBack held(guard);
    RetryOnInterrupt([&] { return os.Unlink(file.name.c_str()); });
    if (guard) guard->Forget();
    file.name.clear();
}

}  // namespace tarvilon
