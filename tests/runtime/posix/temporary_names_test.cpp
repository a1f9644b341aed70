// The names a temporary file takes, where it has one: a fresh name is made
// anew, never opened where something has it already (another run's
// temporary file, a link planted to lead the output elsewhere), whether the
// file is named from the start or only when it is renamed into place; and a
// name that could not be removed the first time is removed again, so that
// none is left behind.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>

#include "fault_injecting_os_calls.h"
#include "runtime/system/exceptions.h"
#include "runtime/replacing_file.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::test {
namespace {

const Bytes kNew = ToBytes("new bytes");
const Bytes kOld = ToBytes("old bytes, longer than the new");
const Bytes kOthers = ToBytes("another run's result, half made");
const Bytes kVictim = ToBytes("a file the link was planted to lead to");

bool IsTemporaryName(const char* path) {
    const std::string name = path, leaf = name.substr(name.rfind('/') + 1);
    return leaf.starts_with(".tarvilon-");
}

// What is found at the first fresh name the replacement tries.
enum class Planted { kAnotherRunsTemporary, kLinkToAFile, kLinkToNowhere };

// Puts `what` at the first fresh name, just before the replacement's own
// call on it, and records how that call ended.
class PlantingAtTheFirstName final : public FaultInjectingOsCalls {
public:
    PlantingAtTheFirstName(Planted what, const TempDir& dir) : what_(what), dir_(dir) {}

    int Open(const char* path, int flags, mode_t mode) override {
        if (!(flags & O_CREAT) || !IsTemporaryName(path)) return FaultInjectingOsCalls::Open(path, flags, mode);
        return Planting(path, [&] { return FaultInjectingOsCalls::Open(path, flags, mode); });
    }
    int Link(int fd, const char* path) override {
        if (!IsTemporaryName(path)) return FaultInjectingOsCalls::Link(fd, path);
        return Planting(path, [&] { return FaultInjectingOsCalls::Link(fd, path); });
    }

    std::string planted;  // the name, once planted
    int outcome = 0;      // of the call on it: the errno, 0 for none
    int callsOnIt = 0;

private:
    int Planting(const char* path, const std::function<int()>& call) {
        if (planted.empty()) {
            planted = path;
            if (what_ == Planted::kAnotherRunsTemporary) WriteBytes(planted, kOthers);
            if (what_ == Planted::kLinkToAFile) Plant(dir_.File("victim"));
            if (what_ == Planted::kLinkToNowhere) Plant(dir_.File("made by the link"));
        }
        if (planted != path) return call();
        ++callsOnIt;
        const int result = call();
        outcome = result < 0 ? errno : 0;
        if (result >= 0) return result;
        errno = outcome;
        return -1;
    }
    void Plant(const std::string& target) {
        if (symlink(target.c_str(), planted.c_str()) != 0) ADD_FAILURE() << "cannot plant " << planted;
    }
    Planted what_;
    const TempDir& dir_;
};

TEST(TemporaryNamesTest, AFreshNameThatSomethingHasIsPassedByAndNeverOpened) {
    const struct {
        const char* what;
        Planted planted;
    } plants[] = {
        {"another run's temporary file", Planted::kAnotherRunsTemporary},
        {"a link planted to another file", Planted::kLinkToAFile},
        {"a link planted to lead nowhere", Planted::kLinkToNowhere},
    };
    for (const bool unnamedFiles : {false, true}) {
        for (const auto& p : plants) {
            SCOPED_TRACE(std::string(p.what) + (unnamedFiles ? ", at the name an unnamed file is given at its rename"
                                                             : ", at the name a file is made by"));
            TempDir dir;
            WriteBytes(dir.File("out"), kOld);
            WriteBytes(dir.File("victim"), kVictim);
            PlantingAtTheFirstName os(p.planted, dir);
            if (!unnamedFiles) os.RefuseUnnamedFiles(1);
            try {
                ReplacingFile file(os, dir.File("out"));
                ASSERT_EQ(write(file.Descriptor(), kNew.data(), kNew.size()), static_cast<ssize_t>(kNew.size()));
                file.Commit();
            } catch (const EInOutError& error) {
                ADD_FAILURE() << "the save failed: " << error.Message();
            }
            if (os.planted.empty()) {
                ADD_FAILURE() << "no fresh name was tried";
                continue;
            }
            EXPECT_EQ(os.callsOnIt, 1);
            EXPECT_EQ(os.outcome, EEXIST) << "the name was taken over";
            EXPECT_EQ(ReadBytes(dir.File("out")), kNew);
            EXPECT_EQ(ReadBytes(dir.File("victim")), kVictim);
            struct stat planted {};
            if (lstat(os.planted.c_str(), &planted) != 0) {
                ADD_FAILURE() << "the planted name is gone";
            } else if (p.planted == Planted::kAnotherRunsTemporary) {
                EXPECT_EQ(ReadBytes(os.planted), kOthers);
            } else {
                EXPECT_TRUE(S_ISLNK(planted.st_mode));
            }
            const std::string leaf = os.planted.substr(os.planted.rfind('/') + 1);
            EXPECT_EQ(FolderEntries(dir.path()), (Names{leaf, "out", "victim"}));
            EXPECT_TRUE(os.OpenDescriptors().empty());
        }
    }
}

// The first removal of a temporary name fails with `errorCode`; the next
// ones are made.
class RemovalFailingOnce final : public FaultInjectingOsCalls {
public:
    explicit RemovalFailingOnce(int errorCode) : errorCode_(errorCode) {}
    int Unlink(const char* path) override {
        if (IsTemporaryName(path) && removals++ == 0) {
            errno = errorCode_;
            return -1;
        }
        return FaultInjectingOsCalls::Unlink(path);
    }
    int removals = 0;

private:
    int errorCode_;
};

TEST(TemporaryNamesTest, ANameThatCouldNotBeRemovedOnceIsRemovedAgain) {
    const struct {
        const char* what;
        bool commit;   // else the replacement is dropped, as after a failure
        bool linked;   // the old file has another link: the result is copied in, its name removed at once
        bool refused;  // the folder takes no new file: the result waits aside, its name removed at once
    } cases[] = {
        {"a dropped replacement's temporary file", false, false, false},
        {"a result to copy in, named beside the file", true, true, false},
        {"a result to copy in, named aside", true, false, true},
    };
    for (const int errorCode : {EINTR, EBUSY, EIO}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", errno " + std::to_string(errorCode));
            TempDir dir, aside;
            WriteBytes(dir.File("out"), kOld);
            if (c.linked) MakeHardLink(dir.File("out"), dir.File("other"));
            RemovalFailingOnce os(errorCode);
            os.RefuseUnnamedFiles(2);
            if (c.refused) os.FailCall("create", EACCES, 2);  // the named one in the file's folder
            bool saved = false;
            try {
                ReplaceOptions options;
                options.asideFolder = aside.path();
                ReplacingFile file(os, dir.File("out"), options);
                ASSERT_EQ(write(file.Descriptor(), kNew.data(), kNew.size()), static_cast<ssize_t>(kNew.size()));
                if (c.commit) file.Commit();
                saved = c.commit;
            } catch (const EInOutError& error) {
                // Busy: the save may fail, the old file as it was; an interrupted
                // removal is made again at once.
                EXPECT_NE(errorCode, EINTR) << "the save failed: " << error.Message();
            }
            EXPECT_GE(os.removals, 2) << "removed only once";
            EXPECT_EQ(ReadBytes(dir.File("out")), saved ? kNew : kOld);
            EXPECT_EQ(FolderEntries(dir.path()), c.linked ? (Names{"other", "out"}) : Names{"out"});
            EXPECT_EQ(FolderEntries(aside.path()), Names{});
            EXPECT_TRUE(os.OpenDescriptors().empty());
        }
    }
}

}  // namespace
}  // namespace tarvilon::test
