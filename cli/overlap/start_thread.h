#pragma once
// Starts a stream's thread where the system allows one more. Where it does
// not (a limit on processes or memory), the stream goes on without it, on
// the caller's thread: the run is slower, never failed for it.

#include <new>
#include <system_error>
#include <thread>
#include <utility>

namespace tarvilon::cli {

template <typename Work>
bool StartThread(std::thread& thread, Work&& work) {
    try {
        thread = std::thread(std::forward<Work>(work));
        return true;
    } catch (const std::system_error&) {
        return false;
    } catch (const std::bad_alloc&) {  // for the thread's state
        return false;
    }
}

}  // namespace tarvilon::cli
