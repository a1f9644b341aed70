#pragma once
// Holds back, for its lifetime, whatever the user or the system may send to
// end the process, so that a step that cannot be undone half-way (the copy of
// a result into a file that keeps its identity) ends either not begun or
// done. What arrived meanwhile takes effect when the scope ends, as it would
// have without us. Only what cannot be caught (SIGKILL, TerminateProcess, a
// crash) can still end the process inside. One file per system:
// runtime/posix/, runtime/win32/termination_held.cpp.

namespace tarvilon {

class TerminationHeld {
public:
    TerminationHeld() noexcept;
    ~TerminationHeld();
    TerminationHeld(const TerminationHeld&) = delete;
    TerminationHeld& operator=(const TerminationHeld&) = delete;
};

}  // namespace tarvilon
