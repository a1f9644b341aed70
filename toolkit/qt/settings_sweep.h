#pragma once
// Removes the run's settings folder (run_only_settings.h) where the program
// ends without unwinding: in the handler of SIGTERM, SIGHUP and SIGINT,
// which then ends the program by the same signal, and at exit(). Only what
// a signal handler may do: the folder is opened by the descriptor of its
// parent, recognised by its identity, emptied and removed. It holds the
// files QSettings writes there, and no folder.

#include <string>

namespace tarvilon::toolkit::qt {

// From now on, until StopSweeping. A signal ignored when the program started
// stays ignored. One folder at a time.
void SweepAtTheEnd(const std::string& folder);
void StopSweeping();

}  // namespace tarvilon::toolkit::qt
