// Windows: Ctrl+C, Ctrl+Break, the console's closing, the logoff and the
// shutdown reach a console process as events that the system hands, on a
// thread of its own, to the process's console handlers, the one set last
// first; when none returns TRUE, the system's own ends the process. While a
// scope is open a handler of ours is set, after the command line's guard of
// temporary names and so before it: it waits until no scope is open any
// more and passes the event on, and the process ends then, as it would have.
// A process started with Ctrl+C ignored is not told of it. A process with no
// console (the window) is sent none of these events; the handler costs it
// nothing.
//
// The system does not wait for ever: when the console is closed it gives
// the handlers about 5 seconds, at the logoff and the shutdown (which only
// services receive) a limited time too, and then ends the process
// regardless, inside the scope or not. Ctrl+C and Ctrl+Break wait as long as
// the scope lasts.
//
// Windows holds the lock of its list of handlers while it calls them, and
// SetConsoleCtrlHandler takes that lock. So nothing inside a scope may set
// or remove a console handler, and no thread sets or removes ours while it
// is inside a scope: it lets go of the scope first. An event that passes on
// while another thread is just beginning a scope is not held for it; the
// programs commit one output at a time, on one thread.
#include "runtime/system/termination_held.h"

#include <windows.h>

namespace tarvilon {
namespace {

// Taken shared by each thread's outermost scope, exclusively by the handler,
// which so waits until every scope has ended. Only the outermost scope of a
// thread takes it: taken again by a thread that holds it, it might wait
// behind the handler's claim for ever.
SRWLOCK openScopes = SRWLOCK_INIT;
thread_local int scopesOfThisThread = 0;

// The handler is set while some thread is inside a scope: by the first to
// enter, removed by the last to leave. No thread holds this lock and a
// scope at once, so that setting or removing the handler, which may wait
// for the system's lock while our handler waits for the scopes, cannot
// wait for ever.
SRWLOCK handlerLock = SRWLOCK_INIT;
int threadsInside = 0;
bool handlerSet = false;

BOOL WINAPI PassOnWhenTheScopesHaveEnded(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            ::AcquireSRWLockExclusive(&openScopes);
            // Let go again: should a handler after us take the event, the
            // process goes on, and later scopes must open.
            ::ReleaseSRWLockExclusive(&openScopes);
            break;
        default:
            break;
    }
    return FALSE;  // the next handler, at last the system's, does what it would have done
}

}  // namespace

TerminationHeld::TerminationHeld() noexcept {
    if (scopesOfThisThread++ > 0) return;
    ::AcquireSRWLockExclusive(&handlerLock);
    // A failure (no memory) leaves the scope unheld, as it was before.
    if (threadsInside++ == 0) handlerSet = ::SetConsoleCtrlHandler(PassOnWhenTheScopesHaveEnded, TRUE) != FALSE;
    ::ReleaseSRWLockExclusive(&handlerLock);
    // An event that comes before this finds no scope open: it ends the
    // process before the step has begun.
    ::AcquireSRWLockShared(&openScopes);
}

TerminationHeld::~TerminationHeld() {
    if (--scopesOfThisThread > 0) return;
    // First, so that a handler waiting for the scope can return and let
    // the system take its lock; what arrived meanwhile takes effect here.
    ::ReleaseSRWLockShared(&openScopes);
    ::AcquireSRWLockExclusive(&handlerLock);
    if (--threadsInside == 0 && handlerSet) {
        ::SetConsoleCtrlHandler(PassOnWhenTheScopesHaveEnded, FALSE);
        handlerSet = false;
    }
    ::ReleaseSRWLockExclusive(&handlerLock);
}

}  // namespace tarvilon
