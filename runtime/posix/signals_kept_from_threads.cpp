/*
 * Blocks all blockable signals in the calling thread while the object lives; threads started
 * meanwhile inherit that mask.
 */
#include "runtime/system/signals_kept_from_threads.h"

#include <pthread.h>

#include <csignal>
#include <cstring>

namespace tarvilon {

static_assert(sizeof(sigset_t) <= SignalsKeptFromThreads::kMaskRoom);

SignalsKeptFromThreads::SignalsKeptFromThreads() noexcept {
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous);
    std::memcpy(previous_, &previous, sizeof previous);
}

SignalsKeptFromThreads::~SignalsKeptFromThreads() {
    sigset_t previous;
    std::memcpy(&previous, previous_, sizeof previous);
    // Sets the whole earlier mask, so signals that were blocked before stay blocked.
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

}  // namespace tarvilon
