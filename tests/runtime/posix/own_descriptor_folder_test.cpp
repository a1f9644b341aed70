// The folder of the process's own descriptors is known by what it is: by any
// name that leads there, relative ones, links and a second /proc included,
// and by no other folder, whatever its entries are named: not another
// process's table, not a folder of numbered files, not a folder of links
// into our own table.

#include "runtime/posix/own_descriptor_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>

#include "fault_injecting_os_calls.h"
#include "runtime/system/exceptions.h"
#include "tests/support/posix/descriptor_folders.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::test {
namespace {

bool IsOurs(const std::string& folder) {
    FaultInjectingOsCalls os;
    const bool ours = IsOwnDescriptorFolder(os, folder);
    EXPECT_TRUE(os.OpenDescriptors().empty()) << "the pipe asked with is closed";
    return ours;
}

// Another thread of this process, waiting until the test lets it go.
class WaitingThread {
public:
    WaitingThread()
        : thread_([this] {
              id_.set_value(gettid());
              gone_.get_future().wait();
          }) {}
    ~WaitingThread() {
        gone_.set_value();
        thread_.join();
    }
    pid_t Id() { return id_.get_future().get(); }

private:
    std::promise<pid_t> id_;
    std::promise<void> gone_;
    std::thread thread_;
};

// A child process, waiting until its parent closes the pipe it reads.
class WaitingChild {
public:
    WaitingChild() {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
        pid_ = fork();
        if (pid_ == 0) {
            char byte;
            close(ends[1]);
            while (read(ends[0], &byte, 1) < 0 && errno == EINTR) {
            }
            _exit(0);
        }
        close(ends[0]);
        gate_ = ends[1];
    }
    ~WaitingChild() {
        close(gate_);
        int status;
        waitpid(pid_, &status, 0);
    }
    pid_t Id() const { return pid_; }

private:
    pid_t pid_ = -1;
    int gate_ = -1;
};

TEST(OwnDescriptorFolderTest, EveryNameOfTheTableIsKnownAsIt) {
    TempDir dir;
    WaitingThread other;
    const std::string pid = std::to_string(getpid());
    ASSERT_EQ(symlink("/proc/self/fd", dir.File("absolute").c_str()), 0);
    ASSERT_EQ(symlink((UpToTheRoot(dir.path()) + "proc/self/fd").c_str(), dir.File("relative").c_str()), 0);
    const std::string names[] = {
        "/proc/self/fd",
        "/proc/self/fd/",
        "/proc/thread-self/fd",
        "/proc/" + pid + "/fd",
        "/proc/" + pid + "/task/" + std::to_string(other.Id()) + "/fd",  // the threads share one table
        "/dev/fd",
        "//proc/./self/../self/fd",
        UpToTheRoot(CurrentFolder()) + "proc/self/fd",
        UpToTheRoot(CurrentFolder()) + "dev/fd",
        dir.File("absolute"),
        dir.File("relative"),
    };
    for (const std::string& name : names) EXPECT_TRUE(IsOurs(name)) << name;
}

TEST(OwnDescriptorFolderTest, NoOtherFolderIsKnownAsIt) {
    TempDir dir;
    WaitingChild child;
    ASSERT_EQ(mkdir(dir.File("files").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(dir.File("links").c_str(), 0700), 0);
    for (int fd = 0; fd < 256; ++fd) {
        const std::string n = std::to_string(fd);
        WriteBytes(dir.File("files/" + n), ToBytes("not a descriptor"));
        ASSERT_EQ(symlink(("/proc/self/fd/" + n).c_str(), dir.File("links/" + n).c_str()), 0);
    }
    const std::string names[] = {
        "/proc/self",
        "/proc/self/fdinfo",
        "/proc/" + std::to_string(child.Id()) + "/fd",  // its descriptors, not ours
        "/dev",
        "",  // the current folder
        dir.path(),
        dir.File("files"),
        dir.File("links"),  // each leads into the table, but is no entry of it
        dir.File("missing"),
        dir.File("files/0"),
    };
    for (const std::string& name : names) EXPECT_FALSE(IsOurs(name)) << name;
}

TEST(OwnDescriptorFolderTest, ASecondProcIsTheSameTable) {
    TempDir dir;
    ASSERT_EQ(mkdir(dir.File("proc").c_str(), 0755), 0);
    SecondProcMount proc(dir.File("proc"));
    if (!proc.mounted()) GTEST_SKIP() << proc.Why();
    struct stat first {
    }, second{};
    ASSERT_EQ(stat("/proc/self/fd", &first), 0);
    ASSERT_EQ(stat(dir.File("proc/self/fd").c_str(), &second), 0);
    EXPECT_FALSE(first.st_dev == second.st_dev && first.st_ino == second.st_ino)
        << "the same folder by its numbers: this case would show nothing";
    EXPECT_TRUE(IsOurs(dir.File("proc/self/fd")));
    EXPECT_TRUE(IsOurs(dir.File("proc/thread-self/fd")));
    EXPECT_TRUE(IsOurs(UpToTheRoot(CurrentFolder()) + dir.File("proc/" + std::to_string(getpid()) + "/fd").substr(1)));
    EXPECT_FALSE(IsOurs(dir.File("proc/self")));
}

// A link that says what the kernel's own link to the pipe says, "pipe:[N]",
// planted where the pipe's number will be looked up: followed, it leads to
// a file of that name, not to the pipe.
class LinkPlantingOsCalls : public PosixOsCalls {
public:
    explicit LinkPlantingOsCalls(std::string folder) : folder_(std::move(folder)) {}
    int MakePipe(int ends[2]) override {
        const int result = PosixOsCalls::MakePipe(ends);
        struct stat pipe {};
        if (result == 0 && fstat(ends[0], &pipe) == 0) {
            const std::string text = "pipe:[" + std::to_string(pipe.st_ino) + "]";
            WriteBytes(folder_ + "/" + text, ToBytes("a file"));
            if (symlink(text.c_str(), (folder_ + "/" + std::to_string(ends[0])).c_str()) != 0) return -1;
        }
        return result;
    }

private:
    std::string folder_;
};

TEST(OwnDescriptorFolderTest, ALinkThatSaysWhatTheKernelSaysIsNoEntryOfTheTable) {
    TempDir dir;
    LinkPlantingOsCalls os(dir.path());
    EXPECT_FALSE(IsOwnDescriptorFolder(os, dir.path()));
}

// A question that cannot be asked is a failure, never a "no": a "no" would
// have the file behind the descriptor replaced.
TEST(OwnDescriptorFolderTest, AFailingQuestionIsAFailure) {
    const struct {
        const char* call;
        int code;
    } cases[] = {{"pipe", EMFILE}, {"stat", EIO}, {"readlink", EIO}, {"stat path", ENOMEM}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        FaultInjectingOsCalls os;
        os.FailCall(c.call, c.code);
        try {
            IsOwnDescriptorFolder(os, "/proc/self/fd");
            ADD_FAILURE() << "no failure";
        } catch (const EInOutError& error) {
            EXPECT_EQ(error.ErrorCode(), c.code);
        }
        EXPECT_TRUE(os.OpenDescriptors().empty());
    }
}

}  // namespace
}  // namespace tarvilon::test
