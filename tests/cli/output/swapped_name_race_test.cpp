// Root writes `-o` into a sticky folder that everyone may write, where another
// user swaps a file of its own at that name for a link to a file of root's,
// and back, as fast as it can, while the program runs again and again.
// Wherever a swap falls (between the program's look at the name and its open
// among the rest), root's file never changes: the link is refused, or the
// other user's own file is replaced. The runtime's test makes one such swap
// fall between the look and the open (tests/runtime/posix/
// protected_link_test.cpp); this one races a real second user, with the
// kernel's own interleaving. Passing it proves no window closed, but the one
// it was written against (the name opened without O_NOFOLLOW) fails it
// within a few hundred runs wherever two CPUs can race. Making that user, one
// of the test's own removed afterwards, takes root.

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/cli/support/run_program.h"
#include "tests/cli/support/small_texts.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::test {
namespace {

// Bounds of the race: it stops at whichever comes first.
constexpr int kRuns = 500;
constexpr std::chrono::seconds kRaceTime{3};

const Bytes kRootsFile = ToBytes("root's file, with two names");

// Where `program` is on PATH, or in the folders of the system's own tools.
std::optional<std::string> FoundOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string folders = std::string(path ? path : "") + ":/usr/sbin:/sbin";
    for (std::string_view rest = folders; !rest.empty();) {
        const std::size_t colon = rest.find(':');
        const std::string folder(rest.substr(0, colon));
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        const std::string candidate = folder + "/" + program;
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

// `program arguments...`: "" when it succeeded, else what it said.
std::string RunTool(const std::string& program, const std::vector<std::string>& arguments) {
    ProgramIo io;
    io.program = program;
    const ProgramResult run = RunCliProgram(arguments, io);
    return run.exitCode == 0 ? "" : program + " failed: " + run.standardError;
}

// A user of the test's own, without a home or a shell, removed at the end.
class ThrowawayUser {
public:
    ThrowawayUser(const std::string& useradd, std::string userdel)
        : name_("tvrace" + std::to_string(getpid())), userdel_(std::move(userdel)) {
        failure_ =
            RunTool(useradd, {"--system", "--no-create-home", "--user-group", "--shell", "/usr/sbin/nologin", name_});
        if (!failure_.empty()) return;
        made_ = true;
        const passwd* entry = getpwnam(name_.c_str());
        if (!entry) {
            failure_ = name_ + " is not found once made";
            return;
        }
        uid = entry->pw_uid;
        gid = entry->pw_gid;
    }
    ~ThrowawayUser() {
        if (!made_) return;
        const std::string failure = RunTool(userdel_, {name_});
        EXPECT_EQ(failure, "") << name_ << " is left behind";
    }
    ThrowawayUser(const ThrowawayUser&) = delete;
    ThrowawayUser& operator=(const ThrowawayUser&) = delete;

    // "" once the user is there, else why not.
    const std::string& Failure() const { return failure_; }
    uid_t uid = 0;
    gid_t gid = 0;

private:
    std::string name_, userdel_, failure_;
    bool made_ = false;
};

// A process of `user`'s that swaps, over and over until it is ended, a file
// of its own at the name `name` in `folder` for its link to `target` and
// back: it exchanges that name with the name "link" (renameat2 with
// RENAME_EXCHANGE, one step each way, which the sticky folder lets it do to
// names it owns). Where root's replacement has renamed a file over the link
// meanwhile, it makes the link again. Ended and waited for when this goes.
class Swapper {
public:
    Swapper(const ThrowawayUser& user, const std::string& folder, const std::string& name, const std::string& target) {
        int started[2];
        if (pipe(started) != 0) throw std::runtime_error("pipe failed");
        const int at = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        pid_ = fork();
        if (pid_ == 0) {
            close(started[0]);
            if (at < 0 || setgroups(0, nullptr) != 0 || setgid(user.gid) != 0 || setuid(user.uid) != 0) _exit(2);
            const int file = openat(at, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (file < 0 || close(file) != 0) _exit(3);
            for (bool told = false;;) {
                struct stat link {};
                if (fstatat(at, "link", &link, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(link.st_mode)) {
                    if ((unlinkat(at, "link", 0) != 0 && errno != ENOENT) || symlinkat(target.c_str(), at, "link") != 0)
                        _exit(4);
                }
                for (int twice = 0; twice < 2; ++twice)
                    if (renameat2(at, name.c_str(), at, "link", RENAME_EXCHANGE) != 0) _exit(5);
                // The race is on from the first swap, which the process tells.
                const char ready = 1;
                if (!told && write(started[1], &ready, 1) != 1) _exit(6);
                told = true;
            }
        }
        close(started[1]);
        if (at >= 0) close(at);
        char ready = 0;
        running_ = pid_ > 0 && read(started[0], &ready, 1) == 1;
        close(started[0]);
    }
    ~Swapper() { Stop(); }
    Swapper(const Swapper&) = delete;
    Swapper& operator=(const Swapper&) = delete;

    bool Running() const { return running_; }
    // Ends it; true when it was still exchanging the names until then.
    bool Stop() {
        if (pid_ <= 0) return false;
        kill(pid_, SIGKILL);
        const ProgramResult ended = WaitForProcess(std::exchange(pid_, -1), "the swapping user");
        return ended.signal == SIGKILL;
    }

private:
    pid_t pid_ = -1;
    bool running_ = false;
};

struct stat StatusOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
    return info;
}

bool Unchanged(const struct stat& before, const struct stat& now) {
    return now.st_ino == before.st_ino && now.st_nlink == before.st_nlink && now.st_mode == before.st_mode &&
           now.st_uid == before.st_uid && now.st_size == before.st_size &&
           now.st_mtim.tv_sec == before.st_mtim.tv_sec && now.st_mtim.tv_nsec == before.st_mtim.tv_nsec;
}

TEST(SwappedNameRaceTest, AnotherUserSwappingItsFileForALinkNeverReachesRootsFile) {
    if (geteuid() != 0) GTEST_SKIP() << "making a second user takes root";
    const std::optional<std::string> useradd = FoundOnPath("useradd"), userdel = FoundOnPath("userdel");
    if (!useradd || !userdel) GTEST_SKIP() << "no useradd and userdel to make a second user with";
    ThrowawayUser user(*useradd, *userdel);
    // A system that lets nobody add a user here (a read-only /etc, a build
    // root's fake root) has no second user to race with.
    if (!user.Failure().empty()) GTEST_SKIP() << user.Failure();

    TempDir system, shared, own;
    const std::string secret = system.File("secret"), name = shared.File("f"), input = own.File("in");
    WriteBytes(secret, kRootsFile);
    ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
    MakeHardLink(secret, system.File("secret-"));
    WriteBytes(input, kPlain);
    ASSERT_EQ(chmod(shared.path().c_str(), 01777), 0);
    const struct stat before = StatusOf(secret);

    Swapper swapper(user, shared.path(), "f", secret);
    ASSERT_TRUE(swapper.Running()) << "the second user could not swap its names";
    int runs = 0, written = 0;
    const auto end = std::chrono::steady_clock::now() + kRaceTime;
    for (; runs < kRuns && std::chrono::steady_clock::now() < end; ++runs) {
        const ProgramResult run = RunCliProgram({"encrypt", "-o", name, input});
        if (run.exitCode == 0) {
            ++written;
        } else {
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.standardError, "tarvilon-cli: " + name + ": File access denied\n");
        }
        if (!Unchanged(before, StatusOf(secret)) || ReadBytes(secret) != kRootsFile) {
            ADD_FAILURE() << "root's file changed at run " << runs + 1;
            break;
        }
    }
    EXPECT_TRUE(swapper.Stop()) << "the second user swapped its names throughout";
    std::cout << "[          ] " << runs << " runs against the swaps: " << written << " wrote the other user's file, "
              << runs - written << " were refused\n";
    EXPECT_EQ(ReadBytes(secret), kRootsFile);
    for (const std::string& entry : FolderEntries(shared.path()))
        EXPECT_TRUE(entry == "f" || entry == "link") << entry << ": a temporary file left";
}

}  // namespace
}  // namespace tarvilon::test
