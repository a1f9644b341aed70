// Fails each OS call of a whole transfer in turn. The rule for every run: a
// failure that fired is reported (with its code, and no success) and the
// previous output is kept byte for byte, with no temporary file beside it;
// only a failure after the rename that put the new output in place (syncing
// the folder, letting go of the old file) cannot take the success back, and
// then the new output is there. An interrupted call is repeated. No
// descriptor is left open.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/block_transfer.h"
#include "fault_injecting_os_calls.h"
#include "runtime/system/exceptions.h"
#include "tests/support/system_codes.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::test {
namespace {

struct SweepCase {
    const char* name;
    SystemCode failure;
    bool forGood;
    bool previousOutput;  // an output to replace, or a new one
    bool unnamedFiles;    // the file system keeps unnamed files (O_TMPFILE)
};

void PrintTo(const SweepCase& c, std::ostream* out) { *out << c.name; }

// The cases this system has: POSIX calls may also be interrupted, and its
// file systems may lack unnamed files.
std::vector<SweepCase> SweepCases() {
    std::vector<SweepCase> cases = {
        {"NoSpaceOnceReplacing", DiskFull(), false, true, true},
        {"IoOnceReplacing", DeviceFailure(), false, true, true},
        {"IoForGoodReplacing", DeviceFailure(), true, true, true},
        {"NoSpaceOnceNew", DiskFull(), false, false, true},
    };
    const std::optional<SystemCode> interrupted = Interrupted();
    if (interrupted) cases.push_back({"InterruptOnceReplacing", *interrupted, false, true, true});
    if (UnnamedFilesMayBeMissing()) {
        cases.push_back({"IoOnceReplacingNamed", DeviceFailure(), false, true, false});
        cases.push_back({"NoSpaceOnceNewNamed", DiskFull(), false, false, false});
        if (interrupted) cases.push_back({"InterruptOnceReplacingNamed", *interrupted, false, true, false});
    }
    return cases;
}

// The number of the last call that put an output in place, 0 if none did.
int LastPuttingInPlace(const FaultInjectingOsCalls& os) {
    int last = 0;
    for (const std::string& kind : PuttingInPlaceCalls()) last = std::max(last, os.LastSuccessOf(kind));
    return last;
}

class FaultSweepTest : public testing::TestWithParam<SweepCase> {};

TEST_P(FaultSweepTest, EveryFailedCallIsReportedAndKeepsThePreviousOutput) {
    const SweepCase& c = GetParam();
    const Bytes previous = ToBytes("previous output");
    const Bytes expected{'A', 'B', 'C', '9', 't'};
    int lastCall = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE("failing call " + std::to_string(n));
        TempDir dir;
        const std::string in = dir.File("in.txt"), out = dir.File("out.txt");
        WriteBytes(in, ToBytes("\xE0\xE1\xE2 text"));
        if (c.previousOutput) WriteBytes(out, previous);

        FaultInjectingOsCalls os;
        if (!c.unnamedFiles) RefuseUnnamedFiles(os, 1);
        os.FailAt(n, c.failure.code, c.forGood);
        bool succeeded = false;
        SystemCode reported;
        try {
            TBlockTransfer transfer(os);
            transfer.TransferBlocks(in, out, 5, TCipherDirection::cdEncrypt);
            transfer.CloseTransfer();
            succeeded = true;
        } catch (const EInOutError& error) {
            reported = CodeOf(error);
        }
        EXPECT_TRUE(os.OpenDescriptors().empty());
        const bool firedAfterReplacing =
            os.Fired() && LastPuttingInPlace(os) != 0 && os.FiredAt() > LastPuttingInPlace(os);
        if (!os.Fired() || c.failure == Interrupted() || firedAfterReplacing) {
            EXPECT_TRUE(succeeded) << "failed with " << testing::PrintToString(reported);
            EXPECT_EQ(ReadBytes(out), expected);
        } else {
            EXPECT_FALSE(succeeded) << "a failure fired (call " << os.FiredAt() << ", "
                                    << os.CallLog()[os.FiredAt() - 1] << ") and was not reported";
            EXPECT_EQ(reported, c.failure);
            if (c.previousOutput)
                EXPECT_EQ(ReadBytes(out), previous);
            else
                EXPECT_FALSE(Exists(out));
        }
        Names left = FolderEntries(dir.path());
        // A disk that fails for good may refuse to remove a temporary name too.
        if (c.forGood && os.Fired() && !succeeded && os.CallsOf({RemovingCall()}).size() > 0)
            std::erase_if(left, [](const std::string& name) { return name.starts_with(".tarvilon-"); });
        EXPECT_EQ(left, succeeded || c.previousOutput ? (Names{"in.txt", "out.txt"}) : Names{"in.txt"});
        if (!os.Fired()) {
            lastCall = n;
            break;
        }
    }
    EXPECT_GT(lastCall, 10) << "the sweep must have covered the calls of a transfer";
}

INSTANTIATE_TEST_SUITE_P(Errors, FaultSweepTest, testing::ValuesIn(SweepCases()),
                         [](const testing::TestParamInfo<SweepCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvilon::test
