// Windows: a temporary file has a name that outlives the process only
// between its completion and its rename into place (until then it is marked
// to go at its close, see runtime/win32/temporary_files.cpp). Ctrl+C,
// Ctrl+Break and the console's closing reach the program on a thread of
// their own; the handler waits until a change of name in progress is done,
// removes the watched name, and lets the system end the process as it would
// have without us (the exit code tells the interruption). A process started
// with Ctrl+C ignored is not told of it, and goes on.
//
// Windows holds the lock of its list of handlers while it calls them, and
// SetConsoleCtrlHandler takes that lock (runtime/win32/termination_held.cpp);
// wine does the same. The handler waits for the name's lock, so nothing may
// set or remove it while that lock is held: an event in the middle of a
// rename would leave the system's thread waiting for the name and ours for
// the list, for ever. So the handler is set once, when the guard is made,
// and removed when it goes, outside the lock. While no name is watched it
// only waits for a change in progress and passes the event on.
#include "runtime/system/guarded_names.h"

#include <windows.h>

#include <optional>

#include "runtime/win32/windows_file_name.h"

namespace tarvilon {
namespace {

// Reached by the handler's thread: the one file-scope state of the guard.
// The lock is held while a name changes and while the handler runs.
CRITICAL_SECTION nameLock;
INIT_ONCE nameLockMade = INIT_ONCE_STATIC_INIT;
wchar_t watchedName[32768];
bool watching = false;

BOOL CALLBACK MakeNameLock(PINIT_ONCE, PVOID, PVOID*) {
    ::InitializeCriticalSection(&nameLock);
    return TRUE;
}

void EnsureNameLock() { ::InitOnceExecuteOnce(&nameLockMade, MakeNameLock, nullptr, nullptr); }

BOOL WINAPI RemoveNameAndEnd(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
    // Never let go: the program must not change a name after this.
    ::EnterCriticalSection(&nameLock);
    if (watching) ::DeleteFileW(watchedName);
    return FALSE;  // the next handler, the system's, ends the process
}

}  // namespace

struct GuardedNames::State {
    int depth = 0;
    bool handlerSet = false;
};

GuardedNames::GuardedNames() : state_(std::make_unique<State>()) {
    EnsureNameLock();
    // A failure (no memory) leaves names unguarded, as without a guard.
    state_->handlerSet = ::SetConsoleCtrlHandler(RemoveNameAndEnd, TRUE) != FALSE;
}

GuardedNames::~GuardedNames() {
    HoldBack();
    Forget();
    LetThrough();
    if (state_->handlerSet) ::SetConsoleCtrlHandler(RemoveNameAndEnd, FALSE);
}

void GuardedNames::HoldBack() noexcept {
    ++state_->depth;
    ::EnterCriticalSection(&nameLock);
}

void GuardedNames::LetThrough() noexcept {
    --state_->depth;
    ::LeaveCriticalSection(&nameLock);
}

void GuardedNames::Watch(const std::string& path) noexcept {
    // The runtime's names: UTF-8, made by the runtime, so they convert; one
    // too long to keep is not watched.
    std::optional<std::wstring> name;
    try {
        name = win32::WindowsFileName(path);
    } catch (...) {
    }
    watching = name && name->size() < std::size(watchedName);
    if (watching) {
        name->copy(watchedName, name->size());
        watchedName[name->size()] = L'\0';
    }
}

void GuardedNames::Forget() noexcept { watching = false; }

}  // namespace tarvilon
