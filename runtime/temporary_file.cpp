#include "runtime/temporary_file.h"

#include <optional>

#include "runtime/system/fresh_name.h"
#include "runtime/system/retry_on_interrupt.h"
#include "runtime/system/temporary_files.h"

namespace tarvilon {

TemporaryFile CreateTemporaryFile(OsCalls& os, const std::string& folder, TemporaryNameGuard* guard) {
    // With nameStays false the guard hears nothing, and RemoveTemporaryName later returns at once.
    if (std::optional<UniqueFd> nameless = CreateNamelessFile(os, folder)) return {std::move(*nameless), {}, false};
    std::optional<TemporaryFile> file;
    TakeFreshName(folder, [&](const std::string& name) {
        // Made while nothing may end the process, so that the name never
        // outlives it unwatched.
        HeldBack held(guard);
        file = CreateFileNamed(os, name);
        if (file && file->nameStays && guard) guard->Watch(file->name);
        return file.has_value();
    });
    // There is a value here: TakeFreshName returns only after the callback saw one, and throws
    // otherwise.
    return std::move(*file);
}

UniqueFd CreateUnnamedFile(OsCalls& os, const std::string& folder, TemporaryNameGuard* guard) {
    TemporaryFile file = CreateTemporaryFile(os, folder, guard);
    if (file.nameStays) {
        HeldBack held(guard);
        if (RetryOnInterrupt([&] { return RemoveName(os, file.name); }) != 0) {
            // Taken before the second removal, whose own calls could replace the system's last
            // error.
            const EInOutError failure = FolderCallFailure();
            RemoveTemporaryName(os, file, guard);  // once more, or the guard keeps watching
            throw failure;
        }
        if (guard) guard->Forget();
        file.name.clear();
        file.nameStays = false;
    }
    return std::move(file.fd);
}

void NameTemporaryFile(OsCalls& os, TemporaryFile& file, const std::string& folder, TemporaryNameGuard* guard) {
    // If this throws, nameStays is unchanged and the guard is told nothing.
    KeepTemporaryName(os, file, folder);
    file.nameStays = true;
    if (guard) guard->Watch(file.name);
}

void RemoveTemporaryName(OsCalls& os, TemporaryFile& file, TemporaryNameGuard* guard) noexcept {
    if (!file.nameStays) return;
    HeldBack held(guard);
    // A removal that failed (a busy or flaky file system) is made once more
    // before the name is given up.
    if (RetryOnInterrupt([&] { return RemoveName(os, file.name); }) != 0)
        RetryOnInterrupt([&] { return RemoveName(os, file.name); });
    if (guard) guard->Forget();
    file.name.clear();
    file.nameStays = false;
}

}  // namespace tarvilon
