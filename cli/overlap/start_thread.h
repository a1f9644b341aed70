#pragma once
// Starts a stream's thread where the system allows one more. Where it does
// not (a limit on processes or memory), the stream goes on without it, on
// the caller's thread: the run is slower, never failed for it. The thread
// starts with every signal blocked, so that a signal sent to the process
// lands on the thread that holds signals back while a temporary file changes
// its name, and its last step lets in what would end the process, so that
// one sent to the thread itself ends the run as one sent to the process
// (runtime/system/signals_kept_from_threads.h). The caller joins the thread
// before its run's output takes a name.

#include <new>
#include <system_error>
#include <thread>
#include <utility>

#include "runtime/system/signals_kept_from_threads.h"

namespace tarvilon::cli {

// `work` hands its own failures to the caller: nothing is thrown out of it.
template <typename Work>
bool StartThread(std::thread& thread, Work&& work) {
    try {
        const SignalsKeptFromThreads blocked;
        thread = std::thread([work = std::forward<Work>(work), letIn = blocked.AtTheThreadsEnd()]() mutable {
            work();
            letIn();
        });
        return true;
    } catch (const std::system_error&) {
        return false;
    } catch (const std::bad_alloc&) {  // for the thread's state
        return false;
    }
}

}  // namespace tarvilon::cli
