// The child of ctrl_c_at_rename_test.cpp:
//
//     tarvilon_ctrl_c_at_rename FOLDER
//
// Replaces FOLDER\out.txt by "new output" under the command line's guard of
// temporary names (runtime/system/guarded_names.h), and Ctrl+C comes while
// the finished output takes its name: inside the seam's rename, the event
// is raised and the call waits until the system is calling the console
// handlers (it holds the lock of their list meanwhile) before it renames.
// The guard's handler then waits for the name to settle, and the event ends
// the process once the output is in place. Anything else ends it with a
// code of its own (ChildEnd, ctrl_c_at_rename.h).

#include <windows.h>

#include <exception>
#include <optional>
#include <string>

#include "fault_injecting_os_calls.h"
#include "runtime/replacing_file.h"
#include "runtime/system/guarded_names.h"
#include "runtime/win32/utf16.h"
#include "tests/runtime/win32/ctrl_c_at_rename.h"

namespace tarvilon::test {
namespace {

HANDLE handlersCalled = nullptr;
HANDLE handlersThread = nullptr;  // the system's thread that calls them

// Set inside the rename, so the last set and the first called.
BOOL WINAPI NoteTheHandlersCalled(DWORD) {
    handlersThread = ::OpenThread(SYNCHRONIZE, FALSE, ::GetCurrentThreadId());
    ::SetEvent(handlersCalled);
    return FALSE;  // on to the guard's handler
}

class CtrlCAtRename final : public FaultInjectingOsCalls {
public:
    int Replace(const char* target, const char* replacement) override {
        CtrlC();
        return FaultInjectingOsCalls::Replace(target, replacement);
    }
    int Move(const char* from, const char* to) override {
        CtrlC();
        return FaultInjectingOsCalls::Move(from, to);
    }

private:
    static void CtrlC() {
        if (!::SetConsoleCtrlHandler(NoteTheHandlersCalled, TRUE)) ::ExitProcess(kChildFailed);
        if (!::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) ::ExitProcess(kNoConsoleEvent);
        if (::WaitForSingleObject(handlersCalled, kChildPatienceMs) != WAIT_OBJECT_0) ::ExitProcess(kNoConsoleEvent);
    }
};

}  // namespace
}  // namespace tarvilon::test

int wmain(int argc, wchar_t** argv) {
    using namespace tarvilon;
    using namespace tarvilon::test;
    if (argc != 2) return kChildFailed;
    // A console of its own, whose events reach this process alone: started
    // by ctest the process has none that takes them (wine: none at all).
    ::FreeConsole();
    if (!::AllocConsole()) return kNoConsoleEvent;
    test::handlersCalled = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const std::optional<std::string> folder = win32::Utf8FromUtf16(argv[1]);
    if (!test::handlersCalled || !folder) return kChildFailed;
    try {
        GuardedNames guard;
        CtrlCAtRename os;
        ReplaceOptions options;
        options.guard = &guard;
        ReplacingFile file(os, *folder + "\\out.txt", options);
        const std::string bytes = kNewOutput;
        if (os.Write(file.Descriptor(), bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            return kChildFailed;
        file.Commit();
        // The event ends the process now, on the system's thread; should
        // that thread end instead, the process lives on: say so.
        if (!test::handlersThread) return kChildFailed;
        ::WaitForSingleObject(test::handlersThread, INFINITE);
        return kNotEndedByTheEvent;
    } catch (const std::exception&) {
        return kChildFailed;
    }
}
