#pragma once
// The signals whose default action ends the process and that a handler can
// catch (signal(7)), real-time ones included: the one list of them, for the
// command line's guard of temporary names and for holding termination back.

#include <span>

namespace tarvilon {

// Allocates nothing: the list is first wanted where nothing may fail
// (holding the signals back before a name is given), memory running out
// included.
std::span<const int> TerminatingSignals();

// Raised by the process's own fault (SIGSEGV, SIGBUS, SIGILL, SIGFPE,
// SIGTRAP, SIGSYS, SIGABRT): a handler that returns from one comes back to
// the same fault, so such a signal can never be held back, only acted on.
bool IsFaultSignal(int signal);

}  // namespace tarvilon
