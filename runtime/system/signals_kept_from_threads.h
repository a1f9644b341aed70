#pragma once
// While one lives, the threads the calling thread starts begin with every
// signal blocked (a new thread takes its starter's mask): signals meant for
// the process then reach the thread that can hold them back, the one that
// names and renames the temporary files
// (runtime/system/temporary_name_guard.h), never a helper that is only
// reading or converting. Windows sends threads no signals: there it does
// nothing. One file per system: runtime/posix/,
// runtime/win32/signals_kept_from_threads.cpp.
//
// A signal that would end the process can still be sent to such a thread
// itself: by tgkill or pthread_kill, by a timer aimed at the thread, by the
// system for a write the thread made (SIGPIPE, SIGXFSZ). Blocked, it waits
// in the thread's own pending set, and it would go with the thread: the run
// would go on as if it had never been sent. So each thread's last step is
// to let those signals in again (LetInAtTheEnd), and what waits takes
// effect then, on the thread, by the process's action of that moment: the
// default ends the process, the guard's handler removes the named temporary
// file and ends it, an ignored one stays ignored; as for a signal sent to
// the process. No such signal is lost at any step:
// - From the thread's first instruction (it is born with the mask) to its
//   last step, one sent to it waits: the system keeps a blocked signal, even
//   one the process ignores, until it is unblocked or the thread has ended.
// - The unblocking delivers every one that waits before the call returns to
//   the thread; one sent after it is delivered at once.
// - Once the system has begun to end the thread, it drops a signal sent to
//   it whatever the thread's mask: that step no program can guard, and the
//   sender aimed at a thread that was already gone but for its name.
// - A signal delivered in that last step acts before the starter can go on
//   past the thread's end: with the default action the whole process ends
//   at the delivery, and a handler runs on the thread before it ends, so the
//   starter, waiting to join it, has not made its run's output final.
// That last step lets in, too, a signal sent to the process that the system
// gives this thread rather than another: taken as the starter would take it,
// as long as the starter gives no temporary file a name while it lets the
// thread run, which is what the threads' starters keep to (they join them
// before their run's output is named).
//
// Such a signal takes effect when the thread's work is done, at the latest
// as the input or the output ends, not at once.

#include <cstddef>

namespace tarvilon {

class SignalsKeptFromThreads {
public:
    // Room for the system's mask (POSIX: a sigset_t), which stays out of
    // this header.
    static constexpr std::size_t kMaskRoom = 128;

    // The last step of a thread started while the guard lives: the thread
    // takes a copy along (AtTheThreadsEnd) and calls it as the very last
    // thing it does. It lets in the signals that would end the process but
    // for those the starter itself had blocked.
    class LetInAtTheEnd {
    public:
        void operator()() const noexcept;

    private:
        friend class SignalsKeptFromThreads;
        LetInAtTheEnd() noexcept;
        alignas(std::max_align_t) unsigned char signals_[kMaskRoom];  // a sigset_t on POSIX
    };

    SignalsKeptFromThreads() noexcept;
    ~SignalsKeptFromThreads();
    SignalsKeptFromThreads(const SignalsKeptFromThreads&) = delete;
    SignalsKeptFromThreads& operator=(const SignalsKeptFromThreads&) = delete;

    LetInAtTheEnd AtTheThreadsEnd() const noexcept;

private:
    alignas(std::max_align_t) unsigned char previous_[kMaskRoom];  // the caller's mask, as it was
};

}  // namespace tarvilon
