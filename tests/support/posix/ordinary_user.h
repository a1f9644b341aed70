#pragma once
// A piece of a test run as a user without privileges, where root would hide
// what it checks (root may keep setuid bits, follow any link, give any
// group): as the suite's own user when it is one, or, when the suite runs as
// root, in a child process as nobody. The piece says how it went by its
// result, as an exit code: 0 done. It may use no GoogleTest assertion, which
// a child could not report; the test checks the files it left.

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarvilon::test {

struct OrdinaryUser {
    uid_t uid;
    gid_t group;                 // its own
    std::optional<gid_t> other;  // a second group it is in, where it has one
};

// Who runs the pieces: the suite's user, or nobody (in a second group of
// its own, 65533) under root.
OrdinaryUser TheOrdinaryUser();

// Makes `path` (a file or a folder made by the test) the ordinary user's,
// with `group`; nothing when that is the suite's user already and the group
// its own. False where it cannot be so.
bool GiveToTheOrdinaryUser(const std::string& path, gid_t group);

// Runs `piece` as the ordinary user: its result, or 125 when a child could
// not become nobody, 126 when the piece raised, 127 when it died.
int RunAsTheOrdinaryUser(const std::function<int()>& piece);

}  // namespace tarvilon::test
