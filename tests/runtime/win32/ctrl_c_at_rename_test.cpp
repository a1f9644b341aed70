// Ctrl+C in the instant the finished output takes its name, on Windows: the
// system calls the console handlers holding the lock of their list, and the
// guard's handler waits until the name has settled. Nothing of the guard may
// then wait for that list's lock (set or remove a handler) while it holds
// the name's: the handler is set once, when the guard is made. The run ends
// by the event once the output is in place, whole, and no temporary name is
// left; it never hangs. The child (ctrl_c_at_rename.cpp) runs beside this
// program, in a console of its own, and a watchdog ends it should it hang.
//
// Wine calls the handlers as Windows does, holding its list's lock (so the
// guard that set its handler in the rename hung there too), but differs in
// these: the console of a process started without a terminal takes no
// event (GenerateConsoleCtrlEvent fails, ERROR_INVALID_ACCESS), hence the
// child's console of its own, which under wine shows no window (Windows
// opens one); in that console wine takes CTRL_C_EVENT but refuses
// CTRL_BREAK_EVENT (ERROR_INVALID_HANDLE); and its last handler ends the
// process with the exit code 0, Windows' with STATUS_CONTROL_C_EXIT.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "runtime/win32/utf16.h"
#include "tests/runtime/win32/ctrl_c_at_rename.h"
#include "tests/support/temp_dir.h"
#include "tests/support/win32/under_wine.h"

namespace tarvilon::test {
namespace {

// Seconds for the child, wine's start of a process included: a hang fails
// the test in these, long before ctest's limit.
constexpr DWORD kWatchdogMs = 10'000;

std::wstring ChildProgram() {
    wchar_t self[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self, length);
    return path.substr(0, path.find_last_of(L"\\/") + 1) + L"tarvilon_ctrl_c_at_rename.exe";
}

struct ChildEnded {
    bool hung = false;
    DWORD exitCode = 0;
};

ChildEnded RunChild(const std::string& folder) {
    const std::wstring program = ChildProgram();
    std::wstring commandLine = L"\"" + program + L"\" \"" + *win32::Utf16FromUtf8(folder) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &child)) {
        ADD_FAILURE() << "cannot start the child, error " << ::GetLastError();
        return {};
    }
    ::CloseHandle(child.hThread);
    ChildEnded ended;
    if (::WaitForSingleObject(child.hProcess, kWatchdogMs) != WAIT_OBJECT_0) {
        ended.hung = true;
        ::TerminateProcess(child.hProcess, 1);
        ::WaitForSingleObject(child.hProcess, INFINITE);
    }
    ::GetExitCodeProcess(child.hProcess, &ended.exitCode);
    ::CloseHandle(child.hProcess);
    return ended;
}

// What the system's last handler ends a process with for Ctrl+C.
DWORD EventsExitCode() { return UnderWine() ? 0 : STATUS_CONTROL_C_EXIT; }

TEST(CtrlCAtRenameTest, EndsTheRunOnceTheOutputIsInPlaceWholeAndNeverHangs) {
    for (const bool oldOutput : {true, false}) {
        SCOPED_TRACE(oldOutput ? "replacing an old output (ReplaceFileW)" : "a new output (MoveFileExW)");
        TempDir dir;
        if (oldOutput) WriteBytes(dir.File("out.txt"), ToBytes("old output"));
        const ChildEnded ended = RunChild(dir.path());
        EXPECT_FALSE(ended.hung) << "hung with Ctrl+C at the rename; killed";
        EXPECT_EQ(ended.exitCode, EventsExitCode());
        EXPECT_EQ(ReadBytes(dir.File("out.txt")), ToBytes(kNewOutput));
        EXPECT_EQ(FolderEntries(dir.path()), Names{"out.txt"});
    }
}

}  // namespace
}  // namespace tarvilon::test
