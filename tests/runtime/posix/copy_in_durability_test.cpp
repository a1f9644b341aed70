// A result copied into a file that keeps its identity is on the disk before
// the replacement says it is done, as a renamed one is: the old file's own
// descriptor is synced after the last byte and the cut to the new length,
// on each way a file comes to be copied into. A sync that fails is the
// save's failure.

#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "fault_injecting_os_calls.h"
#include "runtime/system/exceptions.h"
#include "runtime/replacing_file.h"
#include "tests/support/posix/ordinary_user.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::test {
namespace {

const Bytes kNew = ToBytes("new bytes");
const Bytes kOld = ToBytes("old bytes, longer than the new");

struct Way {
    const char* what;
    bool linked;           // the file has another hard link
    const char* failCall;  // how the seam shows the user's limits
    int errorCode;
};

const Way kWays[] = {
    {"a file with another hard link", true, "", 0},
    {"another user's file, whose owner the user cannot give", false, "fchown", EPERM},
    {"a file in a folder the user may not add to", false, "create", EACCES},
};

// Makes `out` a file the way copies into: false where this user cannot.
bool MadeToCopyInto(const Way& way, const TempDir& dir, const std::string& out) {
    WriteBytes(out, kOld);
    if (way.linked) MakeHardLink(out, dir.File("other"));
    if (std::string(way.failCall) != "fchown") return true;
    // Another user's file (nobody's, when root can give it him), or at
    // least one of another group: the new file needs an fchown, which the
    // seam refuses as the system refuses another user's owner.
    if (geteuid() == 0) return chown(out.c_str(), 65534, 65534) == 0;
    const std::optional<gid_t> other = TheOrdinaryUser().other;
    return other && chown(out.c_str(), geteuid(), *other) == 0;
}

// The places in the record of `os` of the calls of `kind` on `path`.
std::vector<std::size_t> PlacesOf(const FaultInjectingOsCalls& os, const std::string& kind, const std::string& path) {
    std::vector<std::size_t> places;
    const std::vector<FaultInjection::NamedCall> calls = os.NamedCalls();
    for (std::size_t i = 0; i < calls.size(); ++i)
        if (calls[i].kind == kind && calls[i].path == path) places.push_back(i);
    return places;
}

TEST(CopyInDurabilityTest, AResultCopiedIntoTheFileIsSyncedBeforeTheSuccess) {
    for (const Way& way : kWays) {
        for (const bool sync : {true, false}) {
            SCOPED_TRACE(std::string(way.what) + (sync ? "" : ", not synced"));
            TempDir dir, aside;
            const std::string out = dir.File("out");
            if (!MadeToCopyInto(way, dir, out)) {
                std::cout << "[ SKIPPED  ] " << way.what << ": this user is in no second group\n";
                continue;
            }
            FaultInjectingOsCalls os;
            if (*way.failCall) os.FailCall(way.failCall, way.errorCode);
            std::size_t copied = 0;  // the record's length when the copy is done
            {
                ReplaceOptions options;
                options.sync = sync;
                options.asideFolder = aside.path();
                ReplacingFile file(os, out, options);
                ASSERT_TRUE(file.CopiesIntoTheFile());
                ASSERT_EQ(write(file.Descriptor(), kNew.data(), kNew.size()), static_cast<ssize_t>(kNew.size()));
                file.Commit();
                copied = os.CallLog().size();
            }
            EXPECT_EQ(ReadBytes(out), kNew);
            const std::vector<std::size_t> syncs = PlacesOf(os, "fsync", out), writes = PlacesOf(os, "write", out),
                                           cuts = PlacesOf(os, "truncate", out);
            EXPECT_FALSE(writes.empty());
            EXPECT_FALSE(cuts.empty());
            if (!sync || writes.empty() || cuts.empty()) {
                EXPECT_EQ(syncs.size(), sync ? 1u : 0u);
                continue;
            }
            if (syncs.size() != 1) {
                ADD_FAILURE() << "the old file is synced " << syncs.size() << " times";
                continue;
            }
            EXPECT_GT(syncs.front(), writes.back()) << "synced before its last byte";
            EXPECT_GT(syncs.front(), cuts.back()) << "synced before it has its new length";
            EXPECT_LT(syncs.front(), copied);
        }
    }
}

TEST(CopyInDurabilityTest, ASyncOfTheFileThatFailsFailsTheSave) {
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.what);
        TempDir dir, aside;
        const std::string out = dir.File("out");
        if (!MadeToCopyInto(way, dir, out)) {
            std::cout << "[ SKIPPED  ] " << way.what << ": this user is in no second group\n";
            continue;
        }
        FaultInjectingOsCalls os;
        if (*way.failCall) os.FailCall(way.failCall, way.errorCode);
        {
            ReplaceOptions options;
            options.asideFolder = aside.path();
            ReplacingFile file(os, out, options);
            ASSERT_EQ(write(file.Descriptor(), kNew.data(), kNew.size()), static_cast<ssize_t>(kNew.size()));
            os.FailCall("fsync", EIO, 1, out);
            try {
                file.Commit();
                ADD_FAILURE() << "not on the disk, yet done";
            } catch (const EInOutError& error) {
                EXPECT_EQ(error.ErrorCode(), EIO);
            }
        }
        EXPECT_TRUE(os.Fired());
        EXPECT_EQ(FolderEntries(aside.path()), Names{});
        EXPECT_TRUE(os.OpenDescriptors().empty());
    }
}

}  // namespace
}  // namespace tarvilon::test
