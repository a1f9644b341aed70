#pragma once
// While one lives, the threads the calling thread starts begin with every
// signal blocked (a new thread takes its starter's mask): signals meant for
// the process then reach the thread that can hold them back, the one that
// names and renames the temporary files (runtime/temporary_name_guard.h),
// never a helper that is only reading or converting. Windows sends threads no
// signals: there it does nothing. One file per system: runtime/posix/,
// runtime/win32/signals_kept_from_threads.cpp.

#include <cstddef>

namespace tarvilon {

class SignalsKeptFromThreads {
public:
    // Room for the system's mask (POSIX: a sigset_t), which stays out of
    // this header.
    static constexpr std::size_t kMaskRoom = 128;

    SignalsKeptFromThreads() noexcept;
    ~SignalsKeptFromThreads();
    SignalsKeptFromThreads(const SignalsKeptFromThreads&) = delete;
    SignalsKeptFromThreads& operator=(const SignalsKeptFromThreads&) = delete;

private:
    alignas(std::max_align_t) unsigned char previous_[kMaskRoom];  // the caller's mask, as it was
};

}  // namespace tarvilon
