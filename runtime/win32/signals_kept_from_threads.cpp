#include "runtime/system/signals_kept_from_threads.h"

namespace tarvilon {

// Windows delivers Ctrl+C and its kin on a thread of their own, to the
// console handlers, never to a thread of the program's: nothing to block,
// nothing left waiting at a thread's end.
SignalsKeptFromThreads::SignalsKeptFromThreads() noexcept : previous_{} {}
SignalsKeptFromThreads::~SignalsKeptFromThreads() = default;

SignalsKeptFromThreads::LetInAtTheEnd::LetInAtTheEnd() noexcept : signals_{} {}

SignalsKeptFromThreads::LetInAtTheEnd SignalsKeptFromThreads::AtTheThreadsEnd() const noexcept { return {}; }

void SignalsKeptFromThreads::LetInAtTheEnd::operator()() const noexcept {}

}  // namespace tarvilon
