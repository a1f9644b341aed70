// A helper thread of a stream starts with every signal blocked, so that a
// signal sent to the process lands on the thread that holds signals back
// while a temporary file changes its name, never on a helper; the thread
// that started it keeps its own mask.

#include "cli/overlap/start_thread.h"

#include <pthread.h>

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

namespace tarvilon::cli {
namespace {

bool Blocked(const sigset_t& mask, int signal) { return sigismember(&mask, signal) == 1; }

TEST(StartThreadTest, AHelperTakesNoSignalAndItsStarterKeepsItsMask) {
    sigset_t before, helper, after;
    ASSERT_EQ(pthread_sigmask(SIG_SETMASK, nullptr, &before), 0);
    std::thread thread;
    ASSERT_TRUE(StartThread(thread, [&] { pthread_sigmask(SIG_SETMASK, nullptr, &helper); }));
    thread.join();
    ASSERT_EQ(pthread_sigmask(SIG_SETMASK, nullptr, &after), 0);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGUSR1, SIGRTMIN}) {
        SCOPED_TRACE(strsignal(signal));
        EXPECT_TRUE(Blocked(helper, signal));
        EXPECT_EQ(Blocked(after, signal), Blocked(before, signal));
    }
}

}  // namespace
}  // namespace tarvilon::cli
