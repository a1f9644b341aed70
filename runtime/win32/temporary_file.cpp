// Windows: a temporary file has a name from the start, but is marked to go
// when its handle closes, however the process ends; "naming" it takes the
// mark back, and the guard watches the name from then on.
#include "runtime/temporary_file.h"

#include <windows.h>

#include <random>

#include "runtime/exceptions.h"
#include "runtime/system/last_call.h"
#include "runtime/win32/utf16.h"

namespace tarvilon {
namespace {

// Names are tried until one is free; so many taken means something is wrong.
constexpr int kNameAttempts = 100;

std::string FreshName(const std::string& folder) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::string name = folder;
    if (!name.ends_with('\\') && !name.ends_with('/')) name += '\\';
    name += ".tarvilon-";
    for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    return name;
}

}  // namespace

TemporaryFile CreateTemporaryFile(OsCalls& os, const std::string& folder, TemporaryNameGuard* guard) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string name = FreshName(folder);
        // Made and marked while nothing may end the process, so that the
        // name never outlives it unwatched.
        HeldBack held(guard);
        UniqueFd fd(os, os.CreateNew(name.c_str()));
        if (fd.IsOpen()) {
            if (os.SetDeleteOnClose(fd.Get(), true) != 0) {
                const EInOutError failure = LastCallFailure();
                fd.Reset();
                os.Delete(name.c_str());
                throw failure;
            }
            return TemporaryFile{std::move(fd), {}, name};
        }
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) throw LastCallFailure();
    }
    throw EInOutError(ERROR_FILE_EXISTS, ErrorCodeKind::kWindows);
}

UniqueFd CreateUnnamedFile(OsCalls& os, const std::string& folder, TemporaryNameGuard* guard) {
    return std::move(CreateTemporaryFile(os, folder, guard).fd);
}

void NameTemporaryFile(OsCalls& os, TemporaryFile& file, const std::string&, TemporaryNameGuard* guard) {
    if (os.SetDeleteOnClose(file.fd.Get(), false) != 0) throw LastCallFailure();
    file.name = std::move(file.markedName);
    file.markedName.clear();
    if (guard) guard->Watch(file.name);
}

void RemoveTemporaryName(OsCalls& os, TemporaryFile& file, TemporaryNameGuard* guard) noexcept {
    if (file.name.empty()) return;
    HeldBack held(guard);
    os.Delete(file.name.c_str());
    if (guard) guard->Forget();
    file.name.clear();
}

}  // namespace tarvilon
