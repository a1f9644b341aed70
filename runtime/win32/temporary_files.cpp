// Windows: a temporary file has a name from the start, but is marked to go
// when its handle closes, however the process ends; keeping its name takes
// the mark back.
#include "runtime/system/temporary_files.h"

#include <windows.h>

#include "runtime/system/last_call.h"
#include "runtime/win32/os_calls.h"

namespace tarvilon {

std::optional<UniqueFd> CreateNamelessFile(OsCalls&, const std::string&) { return std::nullopt; }

std::optional<TemporaryFile> CreateFileNamed(OsCalls& os, const std::string& name) {
    UniqueFd fd(os, os.CreateNew(name.c_str()));
    if (!fd.IsOpen()) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) throw LastCallFailure();
        return std::nullopt;
    }
    if (os.SetDeleteOnClose(fd.Get(), true) != 0) {
        const EInOutError failure = LastCallFailure();
        fd.Reset();
        os.Delete(name.c_str());
        throw failure;
    }
    return TemporaryFile{std::move(fd), name, false};
}

void KeepTemporaryName(OsCalls& os, TemporaryFile& file, const std::string&) {
    if (os.SetDeleteOnClose(file.fd.Get(), false) != 0) throw LastCallFailure();
}

int RemoveName(OsCalls& os, const std::string& name) { return os.Delete(name.c_str()); }

EInOutError FolderCallFailure() { return LastCallFailure(); }

EInOutError NameTaken() { return EInOutError(ERROR_FILE_EXISTS, ErrorCodeKind::kWindows); }

std::string NameInFolder(const std::string& folder, const std::string& leaf) {
    std::string name = folder;
    if (!name.ends_with('\\') && !name.ends_with('/')) name += '\\';
    return name + leaf;
}

bool RefusedByFolder(const EInOutError& failure) {
    return failure.CodeKind() == ErrorCodeKind::kWindows && failure.ErrorCode() == ERROR_ACCESS_DENIED;
}

}  // namespace tarvilon
