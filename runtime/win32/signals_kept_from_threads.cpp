#include "runtime/system/signals_kept_from_threads.h"

namespace tarvilon {

// Windows delivers Ctrl+C and its kin on a thread of their own, to the
// console handlers, never to a thread of the program's: nothing to block.
SignalsKeptFromThreads::SignalsKeptFromThreads() noexcept : previous_{} {}
SignalsKeptFromThreads::~SignalsKeptFromThreads() = default;

}  // namespace tarvilon
