/*
 * Picks an unprivileged identity and runs a function under it. Without root the function runs
 * directly in this process; under root a forked child drops its privileges first and returns the
 * result as its exit status, so changes it makes to memory are lost.
 */
#include "tests/support/posix/ordinary_user.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tarvilon::test {
namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;
constexpr gid_t kSecondGroup = 65533;

}  // namespace

OrdinaryUser TheOrdinaryUser() {
    if (geteuid() == 0) return {kNobody, kNogroup, kSecondGroup};
    OrdinaryUser user{geteuid(), getegid(), std::nullopt};
    std::vector<gid_t> groups(static_cast<std::size_t>(getgroups(0, nullptr)));
    // The first call only counts the groups; this one fills the list and trims it to what was
    // returned.
    groups.resize(static_cast<std::size_t>(getgroups(static_cast<int>(groups.size()), groups.data())));
    // The last group differing from the effective one wins: with group 100 and list 100, 20, 30,
    // `other` is 30.
    for (const gid_t g : groups)
        if (g != user.group) user.other = g;
    return user;
}

bool GiveToTheOrdinaryUser(const std::string& path, gid_t group) {
    return chown(path.c_str(), TheOrdinaryUser().uid, group) == 0;
}

int RunAsTheOrdinaryUser(const std::function<int()>& piece) {
    const auto run = [&] {
        try {
            return piece();
        } catch (...) {
            return 126;
        }
    };
    if (geteuid() != 0) return run();
    const OrdinaryUser user = TheOrdinaryUser();
    const pid_t child = fork();
    if (child == 0) {
        const gid_t groups[] = {user.group, *user.other};
        // Groups go first: once the user id is dropped, the process may no longer change them.
        if (setgroups(2, groups) != 0 || setresgid(user.group, user.group, user.group) != 0 ||
            setresuid(user.uid, user.uid, user.uid) != 0)
            _exit(125);
        // _exit skips the exit handlers and stream buffers copied from the parent.
        _exit(run());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 127;
    return WEXITSTATUS(status);
}

}  // namespace tarvilon::test
