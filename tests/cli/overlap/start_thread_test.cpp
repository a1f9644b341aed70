// A helper thread of a stream starts with every signal blocked, so that a
// signal sent to the process lands on the thread that holds signals back
// while a temporary file changes its name, never on a helper; the thread
// that started it keeps its own mask. One that would end the process sent
// to the helper itself is taken as the helper ends, not dropped with it;
// one its starter blocks stays blocked.

#include "cli/overlap/start_thread.h"

#include <pthread.h>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <ctime>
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

std::atomic<pthread_t> takenOn{};
std::atomic<int> taken{0};
extern "C" void NoteTaken(int) {
    takenOn = pthread_self();
    taken.fetch_add(1);
}

// A handler in place of the action that would end the test's process.
class NotingHandler {
public:
    explicit NotingHandler(int signal) : signal_(signal) {
        struct sigaction action {};
        action.sa_handler = NoteTaken;
        sigaction(signal_, &action, &previous_);
        taken = 0;
    }
    ~NotingHandler() { sigaction(signal_, &previous_, nullptr); }
    NotingHandler(const NotingHandler&) = delete;
    NotingHandler& operator=(const NotingHandler&) = delete;

private:
    int signal_;
    struct sigaction previous_ {};
};

TEST(StartThreadTest, ASignalSentToTheHelperWaitsAndIsTakenAsItEnds) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGRTMIN}) {
        SCOPED_TRACE(strsignal(signal));
        const NotingHandler handler(signal);
        std::thread thread;
        pthread_t helper{};
        int takenWhileWorking = -1;
        ASSERT_TRUE(StartThread(thread, [&] {
            helper = pthread_self();
            pthread_kill(helper, signal);
            takenWhileWorking = taken.load();
        }));
        thread.join();
        EXPECT_EQ(takenWhileWorking, 0);
        EXPECT_EQ(taken.load(), 1);
        EXPECT_TRUE(pthread_equal(takenOn.load(), helper));
    }
}

// Sent to the process while the starter blocks it, a signal waits for the
// starter: a helper's end does not take it.
TEST(StartThreadTest, ASignalTheStarterBlocksStaysWaitingForIt) {
    const int signal = SIGUSR2;
    const NotingHandler handler(signal);
    sigset_t set, before;
    sigemptyset(&set);
    sigaddset(&set, signal);
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &set, &before), 0);
    kill(getpid(), signal);
    std::thread thread;
    ASSERT_TRUE(StartThread(thread, [] {}));
    thread.join();
    sigset_t pending;
    sigpending(&pending);
    EXPECT_TRUE(sigismember(&pending, signal) == 1);
    EXPECT_EQ(taken.load(), 0);
    const timespec none{0, 0};
    sigtimedwait(&set, nullptr, &none);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace
}  // namespace tarvilon::cli
